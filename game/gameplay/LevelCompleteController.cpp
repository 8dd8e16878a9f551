/*
 * Works out and pays the level result once in Start, then lets Update animate the figures from the
 * stored start and end values. Payment does not wait for the animation, so cutting the count-up
 * short changes only what is shown. The advert path pays the same reward again and reuses the
 * count-up with a new range. AllowLerp and t carry the animation state, while resultsShown_ and
 * RewardDoubled keep the doubling to one grant after the results exist.
 */
#include "game/gameplay/LevelCompleteController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Progress.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "game/gameplay/CountUp.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/state/Modes.h"
#include "game/state/PlayersPrefs.h"
#include "game/state/StaticVariables.h"

namespace game {

using SV = StaticVariables;

// Whole minutes, rounded down: 125 gives 2. Input should not be negative, since -0.5 would give
// -1; Start clamps the remaining time for that reason.
int LevelCompleteController::GetLeftMinutes(float s) {
    return static_cast<int>(std::floor(s / 60.0f));
}

int LevelCompleteController::GetLeftSeconds(float s) {
    // The remainder after full minutes, with fractions dropped: 125.9 gives 5.
    return static_cast<int>(std::floor(std::fmod(s, 60.0f)));
}

std::string LevelCompleteController::FormatTime(float s) {
    return Timer::Format(GetLeftMinutes(s), GetLeftSeconds(s));
}

// The key is built from the mode's prefix and the zero-based LevelID, so each level of a mode has
// its own record. ComputeBestTime reads an empty result as nothing to store.
std::string LevelCompleteController::BestTimeKey() {
    const ModeInfo& mode = CurrentModeInfo();
    return mode.bestTimePrefix ? SV::Key(mode.bestTimePrefix, SV::LevelID) : "";
}

void LevelCompleteController::Start() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
    }
    AllowLerp = false;
    t = 0;

    // Bonus levels pay for every coin placed; the collected ones were
    // already paid when picked up.
    CashReward = SV::isBonusLevel ? static_cast<float>(SV::TotalCoins * SV::CashPerCoin)
                                  : SV::LevelCashReward;
    // The end value of the first count-up is fixed here; the text starts at 0 and Update brings it
    // up to this amount.
    finalValue = CashReward;
    engine::SetTextIfAlive(LvlRewardValueText, "0");

    // Stop the clock. A clock that ran out may sit just below zero; that is
    // no time left, not a penalty.
    timeRemaining = 0;
    ReferenceManager* refs = ReferenceManagerInstance.Get();
    if (game::Timer* timer = refs ? refs->Timer.Get() : nullptr) {
        // The timer is stopped before its value is read, so the time paid for is the time the
        // clock keeps.
        timer->ActivateTimer = false;
        timeRemaining = std::max(0.0f, timer->m_leftTime);
    }
    engine::SetTextIfAlive(LvlTimeRemainingText, FormatTime(timeRemaining));

    engine::SetTextIfAlive(RewardFactorText, "x" + std::to_string(timeBonusFactor));

    // For example, a base reward of 500 with 42.5 seconds left and a factor of 2 totals 585.
    TotalCashReward = CashReward + timeRemaining * static_cast<float>(timeBonusFactor);
    finalValue_TC = TotalCashReward;
    engine::SetTextIfAlive(LvlTotalRewardValueText, "0");

    intiallevelTime = SV::initialTotalLevelTime;
    currentlevelcompleteTime = intiallevelTime - timeRemaining;
    // Elapsed time is rounded up to a whole second once, and the same number goes to the text, the
    // best time and the stars, so they cannot disagree. From 120 seconds with 42.5 left, 77.5
    // becomes 78, shown as 01:18.
    const int elapsed = CountUp::RoundUp(currentlevelcompleteTime);
    engine::SetTextIfAlive(currentLevelTimeText, FormatTime(static_cast<float>(elapsed)));

    ComputeBestTime(elapsed);
    AwardStars(elapsed);

    Invoke("TriggerLerp", initialDelay);
    // The cash is credited right away, during the delay before the count-up, so leaving the panel
    // early costs the player nothing.
    AwardLevelReward();
    // Set last, once the totals exist, because OnCashRewardDoubled_Awarded pays out and counts
    // from them.
    resultsShown_ = true;
}

void LevelCompleteController::ComputeBestTime(int elapsedWhole) {
    const std::string key = BestTimeKey();
    if (!key.empty()) {
        // A missing record is told apart from a stored number by the key's presence, so the first
        // finish counts as a best time whatever its value. With 80 stored, 78 replaces it and 80
        // does not.
        const bool stored = engine::Prefs::HasKey(key);
        lastlevelcompleteTime = static_cast<float>(engine::Prefs::GetInt(key));
        // Best times are kept in whole seconds, so the comparison is too: a
        // run that rounds to the stored time is no new best.
        if (!stored || static_cast<float>(elapsedWhole) < lastlevelcompleteTime) {
            engine::Prefs::SetInt(key, elapsedWhole);
            engine::SetActiveIfAlive(NewBestTimePanel, true);
        }
        bestlevelcompleteTime = static_cast<float>(engine::Prefs::GetInt(key));
    }
    // In modes without a key the best time keeps its initial 0, and that is what is shown.
    engine::SetTextIfAlive(LvlBestTimeText, FormatTime(bestlevelcompleteTime));
}

void LevelCompleteController::AwardStars(int elapsedWhole) {
    const ModeInfo& mode = CurrentModeInfo();
    SV::star_1_Earned = true;
    // A negative limit means the mode has no second star by time. With a limit of 90, a run of 78
    // or exactly 90 seconds earns it and 91 does not.
    SV::star_2_Earned = mode.star2Seconds >= 0 && elapsedWhole <= mode.star2Seconds;
    if (mode.star3Always) SV::star_3_Earned = true;
    // Elsewhere the third star is earned during the level (level scripts,
    // the speed meter) and kept as it is.
    if (SV::star_1_Earned) engine::SetActiveIfAlive(Star_1, true);
    if (SV::star_2_Earned) engine::SetActiveIfAlive(Star_2, true);
    if (SV::star_3_Earned) engine::SetActiveIfAlive(Star_3, true);
}

// Every call pays, with no guard of its own: Start calls it once and the doubling a second time.
// It is also registered as an operation, so a scene hook on it would pay again.
void LevelCompleteController::AwardLevelReward() {
    currentLevelReward = CountUp::RoundUp(TotalCashReward);
    PlayersPrefs::CreditCash(currentLevelReward);
}

// Start schedules this by its name and On2XAdPressed cancels it by the same name, so the strings
// must be renamed together.
void LevelCompleteController::TriggerLerp() {
    t = 0;
    AllowLerp = true;
}

void LevelCompleteController::ShowEndValues() {
    engine::SetTextIfAlive(LvlRewardValueText, CountUp::Shown(finalValue));
    engine::SetTextIfAlive(LvlTotalRewardValueText, CountUp::Shown(finalValue_TC));
}

void LevelCompleteController::Update() {
    if (!AllowLerp) return;
    // Moves t forward by this frame's share of timeToLerp and gives the blend weight for both
    // figures.
    const float w = engine::AdvanceProgress(t, engine::Time::deltaTime(), timeToLerp);
    currentValue = CountUp::Blend(initialValue, finalValue, w);
    currentValue_TC = CountUp::Blend(initialValue_TC, finalValue_TC, w);
    // After doubling, the base reward is already at its end value; without this check the second
    // count-up would run it from zero again.
    if (!RewardDoubled) engine::SetTextIfAlive(LvlRewardValueText, CountUp::Shown(currentValue));
    engine::SetTextIfAlive(LvlTotalRewardValueText, CountUp::Shown(currentValue_TC));
    if (RewardDoubled)
        engine::SetTextIfAlive(RewardDoubledValueText, CountUp::Shown(currentValue_TC));
    // The end values are written directly, so the final figures do not depend on where the last
    // frame's blend landed.
    if (t >= 1) {
        AllowLerp = false;
        t = 0;
        ShowEndValues();
        engine::SetTextIfAlive(RewardDoubledValueText, CountUp::Shown(finalValue_TC));
    }
}

void LevelCompleteController::On2XAdPressed() {
    // The count-up is over for good: a start still waiting for its delay
    // would only run it again from zero.
    CancelInvoke("TriggerLerp");
    AllowLerp = false;
    t = 0;
    ShowEndValues();
}

// Both refusals come before any payment. The flags are what prevent a repeated or early advert
// callback from crediting cash.
void LevelCompleteController::OnCashRewardDoubled_Awarded() {
    if (!resultsShown_) {
        engine::Log::Warning("LevelCompleteController: reward doubling before the results");
        return;
    }
    if (RewardDoubled) {
        engine::Log::Warning("LevelCompleteController: the reward was already doubled");
        return;
    }
    // The new count-up advances on deltaTime, so time has to be running for it to finish.
    engine::Time::SetTimeScale(1);
    // TotalCashReward is not changed by the doubling, so this credits the same amount as the first
    // time.
    AwardLevelReward();
    // The old total must become the start before it is doubled: 585 then counts from 585 to 1170.
    initialValue_TC = finalValue_TC;
    finalValue_TC = 2 * finalValue_TC;
    t = 0;
    AllowLerp = true;
    RewardDoubled = true;
    if (engine::Button* b = DoubleRewardBtn.Get()) {
        // The button is blocked and its picture hidden, so the offer cannot be pressed again once
        // it has been granted.
        b->SetInteractable(false);
        if (auto* picture = b->gameObject()->GetComponent<engine::Image>())
            picture->SetEnabled(false);
    }
    engine::SetActiveIfAlive(Reward2XOfferPanel, false);
    engine::SetActiveIfAlive(RewardMutipliedPanel, true);
}

}  // namespace game

using game::LevelCompleteController;

// The registered fields are the panel's content and tuning values; the computed rewards, times and
// count-up state are not included, because Start and Update set them.
KERBSIDE_COMPONENT(LevelCompleteController, "LevelCompleteController") {
    type.Field("timeBonusFactor", &LevelCompleteController::timeBonusFactor)
        .Field("timeToLerp", &LevelCompleteController::timeToLerp)
        .Field("initialDelay", &LevelCompleteController::initialDelay)
        .Field("NewBestTimePanel", &LevelCompleteController::NewBestTimePanel)
        .Field("Reward2XOfferPanel", &LevelCompleteController::Reward2XOfferPanel)
        .Field("RewardMutipliedPanel", &LevelCompleteController::RewardMutipliedPanel)
        .Field("RewardDoubledValueText", &LevelCompleteController::RewardDoubledValueText)
        .Field("LvlRewardValueText", &LevelCompleteController::LvlRewardValueText)
        .Field("currentLevelTimeText", &LevelCompleteController::currentLevelTimeText)
        .Field("LvlTimeRemainingText", &LevelCompleteController::LvlTimeRemainingText)
        .Field("RewardFactorText", &LevelCompleteController::RewardFactorText)
        .Field("LvlTotalRewardValueText", &LevelCompleteController::LvlTotalRewardValueText)
        .Field("LvlBestTimeText", &LevelCompleteController::LvlBestTimeText)
        .Field("Star_1", &LevelCompleteController::Star_1)
        .Field("Star_2", &LevelCompleteController::Star_2)
        .Field("Star_3", &LevelCompleteController::Star_3)
        .Field("DoubleRewardBtn", &LevelCompleteController::DoubleRewardBtn)
        .Op("TriggerLerp", &LevelCompleteController::TriggerLerp)
        .Op("On2XAdPressed", &LevelCompleteController::On2XAdPressed)
        .Op("OnCashRewardDoubled_Awarded", &LevelCompleteController::OnCashRewardDoubled_Awarded)
        .Op("AwardLevelReward", &LevelCompleteController::AwardLevelReward);
}
