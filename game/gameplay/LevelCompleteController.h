#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;

// The level-complete panel's results: when the panel first shows it stops
// the clock, works out the stars from the elapsed time, keeps the best time
// of the level, credits the base reward plus a bonus per second left, and
// then counts the figures up on screen. A rewarded advert can double the
// reward once.
class LevelCompleteController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;

    // ---- from the registry when the panel first shows
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;

    // ---- the reward
    float CashReward = 0;     // base reward of the level
    float timeRemaining = 0;  // seconds left on the countdown when the panel opened
    int Minutes = 0;          // scratch values for the time texts
    int Seconds = 0;
    int timeBonusFactor = 1;     // cash per second left (scene-set)
    float TotalCashReward = 0;   // base reward + time bonus
    int currentLevelReward = 0;  // the amount credited (rounded up)

    // ---- count-up of the base reward (0 to CashReward) and of the total
    float initialValue = 0, finalValue = 0, currentValue = 0;
    float initialValue_TC = 0, finalValue_TC = 0, currentValue_TC = 0;
    float timeToLerp = 1.0f;    // count-up duration (scene-set)
    float initialDelay = 0.5f;  // before the count-up starts (scene-set)
    float t = 0;                // count-up progress 0..1
    bool AllowLerp = false;
    bool RewardDoubled = false;

    // ---- times, in seconds
    float intiallevelTime = 0;           // the countdown's starting value
    float currentlevelcompleteTime = 0;  // elapsed: starting value - timeRemaining
    float lastlevelcompleteTime = 0;     // stored best read before the comparison
    float bestlevelcompleteTime = 0;     // best time shown

    // ---- panel content
    ObjectRef NewBestTimePanel, Reward2XOfferPanel, RewardMutipliedPanel;
    TextRef RewardDoubledValueText;
    TextRef LvlRewardValueText, currentLevelTimeText, LvlTimeRemainingText, RewardFactorText,
        LvlTotalRewardValueText, LvlBestTimeText;
    ObjectRef Star_1, Star_2, Star_3;
    engine::Ref<engine::Button> DoubleRewardBtn;

    // Starts the count-up from the beginning.
    void TriggerLerp();
    // The double button: ends the count-up at once (the advert request is
    // the rewarded-advert caller's part of the same button).
    void On2XAdPressed();
    // The double-reward advert paid out: credits the reward a second time
    // and counts the total up to twice its value. Granted once per panel;
    // further calls are refused with a warning.
    void OnCashRewardDoubled_Awarded();
    // Credits the rounded-up total and refreshes the cash display.
    void AwardLevelReward();

    static int GetLeftMinutes(float s);
    static int GetLeftSeconds(float s);
    // Whole seconds in the countdown's format: 125 gives "02:05".
    static std::string FormatTime(float s);
    // The saved best-time key of the current mode and level, or "" in the
    // modes that keep no best time (free driving, open world).
    static std::string BestTimeKey();

protected:
    void Start() override;
    void Update() override;

private:
    void ShowEndValues();
    void ComputeBestTime(int elapsedWhole);
    void AwardStars(int elapsedWhole);

    bool resultsShown_ = false;
};

}  // namespace game
