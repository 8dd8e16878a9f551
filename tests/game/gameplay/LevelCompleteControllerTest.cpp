/*
 * Checks how a finished level is paid, timed, starred and shown. Build loads a gameplay scene and
 * makes a hidden panel with a controller in it; Finish writes the countdown's state and shows the
 * panel, and the controller does its work in the next frame. The tests then read the saved cash
 * and best times in Prefs, the star flags in StaticVariables and the panel's texts. Saved values
 * outlive a scene load: the best-time test relies on that, and the looping cash tests undo it by
 * setting the balance to zero. The last test uses the scene's own panel.
 */
#include "game/gameplay/LevelCompleteController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/state/StaticVariables.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using game::LevelCompleteController;
using SV = game::StaticVariables;

// The gameplay scene of a mode with its stand-in level off (so it starts no
// clock of its own) and a result panel made in code, hidden until Finish.
class LevelCompleteControllerTest : public testing_support::GameFixture {
protected:
    // Has to run before Finish, which uses the pointers set here. Calling it again loads the scene
    // afresh and replaces timer, panel and lc. The ASSERT inside ends only Build itself, not the
    // test that called it.
    void Build(int mode, int level = 0) {
        LoadGamePlay(mode, level);
        game::ReferenceManager::CurrentGameManager()->CurrentLevel->SetActive(false);
        Frames(1);
        timer = game::ReferenceManager::Instance()->Timer.Get();
        ASSERT_NE(timer, nullptr);
        panel = GameObject::Create("ResultPanel");
        // Hidden before the controller is added, so the controller cannot start while its fields
        // are still being filled in.
        panel->SetActive(false);
        lc = panel->AddComponent<LevelCompleteController>();
        // With these values each second left is worth 2 cash, and the count-up starts 0.5 s after
        // the panel shows and ends at 1.5 s. The waits in the tests are placed around those two
        // moments.
        lc->timeBonusFactor = 2;
        lc->initialDelay = 0.5f;
        lc->timeToLerp = 1.0f;
        lc->LvlRewardValueText = Label("Reward");
        lc->currentLevelTimeText = Label("Time");
        lc->LvlTimeRemainingText = Label("TimeLeft");
        lc->RewardFactorText = Label("Factor");
        lc->LvlTotalRewardValueText = Label("Total");
        lc->LvlBestTimeText = Label("Best");
        lc->RewardDoubledValueText = Label("Doubled");
        // The offer starts visible, while the badge, the multiplied panel and the stars start
        // hidden. A check that finds the opposite state therefore proves that the controller
        // switched it.
        lc->NewBestTimePanel = Child("NewBest");
        lc->Reward2XOfferPanel = Child("Offer", true);
        lc->RewardMutipliedPanel = Child("Multiplied");
        lc->Star_1 = Child("Star_1");
        lc->Star_2 = Child("Star_2");
        lc->Star_3 = Child("Star_3");
        GameObject* button = Child("DoubleRewardBtn", true);
        // The image sits on the button's own object because doubling turns off both, and the
        // doubling test finds the image through the button.
        button->AddComponent<engine::Image>();
        lc->DoubleRewardBtn = button->AddComponent<engine::Button>();
    }
    // The level ends with `left` seconds of a `total`-second countdown on the
    // clock; the panel shows and its first run happens in the next frame.
    void Finish(float total, float left) {
        // Elapsed time is the difference of these two values, for example 300 - 30.4 = 269.6 s, so
        // both must be set before the panel shows.
        SV::initialTotalLevelTime = total;
        timer->m_leftTime = left;
        // The clock is left running, so finding it stopped afterwards is the controller's doing.
        timer->ActivateTimer = true;
        panel->SetActive(true);
        Frames(1);
    }
    GameObject* Child(const std::string& name, bool active = false) {
        GameObject* g = GameObject::Create(name, panel);
        g->SetActive(active);
        return g;
    }
    engine::Text* Label(const std::string& name) {
        return Child(name, true)->AddComponent<engine::Text>();
    }
    // Reads the saved balance and not a label, so it tells what was paid even while the texts are
    // still counting.
    static int Cash() { return engine::Prefs::GetInt(SV::CashPrefs); }

    game::Timer* timer = nullptr;
    GameObject* panel = nullptr;
    LevelCompleteController* lc = nullptr;
};

// The reward is 500 + 30.4 x 2 = 560.8, paid as 561. It is saved in the panel's first frame; only
// the labels take time to reach it.
TEST_F(LevelCompleteControllerTest, CreditsTheRoundedUpTotalAtOnceThenCountsUp) {
    Build(0);
    engine::Prefs::SetInt(SV::CashPrefs, 40);
    SV::LevelCashReward = 500;
    Finish(300, 30.4f);

    EXPECT_FALSE(timer->ActivateTimer) << "the clock must stop";
    EXPECT_FLOAT_EQ(lc->timeRemaining, 30.4f);
    // The total keeps its fraction and only the paid amount is rounded up. The tolerance covers
    // the float error of the multiplication.
    EXPECT_NEAR(lc->TotalCashReward, 560.8f, 1e-3);
    EXPECT_EQ(lc->currentLevelReward, 561);
    // Credited before the count-up has even begun.
    EXPECT_EQ(Cash(), 40 + 561);
    EXPECT_EQ(lc->LvlRewardValueText->text, "0");
    EXPECT_EQ(lc->LvlTotalRewardValueText->text, "0");
    EXPECT_EQ(lc->RewardFactorText->text, "x2");
    // Time left is cut to whole seconds, 30.4 to 00:30, unlike the reward and the elapsed time,
    // which are rounded up.
    EXPECT_EQ(lc->LvlTimeRemainingText->text, "00:30");
    // The HUD's cash display shows the new balance.
    auto* cashText = GameObject::Find("HUD/CashText")->GetComponent<engine::Text>();
    EXPECT_EQ(cashText->text, "601");

    Seconds(0.4f);
    EXPECT_FALSE(lc->AllowLerp) << "the count-up waits for initialDelay";
    // The first 0.4 s stay inside the delay; 0.6 s more lands near the middle of the one-second
    // count-up, where the label must be strictly between its two ends.
    Seconds(0.6f);
    EXPECT_TRUE(lc->AllowLerp);
    int midway = std::stoi(lc->LvlTotalRewardValueText->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 561);
    // About 2.1 s after showing, well past the end at 1.5 s, the labels must hold the exact final
    // figures.
    Seconds(1.1f);
    EXPECT_FALSE(lc->AllowLerp);
    EXPECT_EQ(lc->LvlRewardValueText->text, "500");
    EXPECT_EQ(lc->LvlTotalRewardValueText->text, "561");
    EXPECT_EQ(Cash(), 40 + 561) << "the count-up is display only";
}

// The second star is judged on the elapsed time after rounding up, with the limit included: in
// mode 0, 180 s earns it and 181 s does not. The third star keeps whatever the flag held before
// the finish, except in mode 4, which grants it even when the flag was clear.
TEST_F(LevelCompleteControllerTest, StarsFollowTheRoundedUpElapsedTimeByMode) {
    struct Case {
        int mode;
        float total, left;
        bool star3Before;
        const char* timeText;
        bool star2, star3;
    } cases[] = {
        {0, 300, 120.8f, false, "03:00", true, false},   // 179.2 s rounds up to 180
        {0, 300, 119.8f, false, "03:01", false, false},  // 180.2 s rounds up to 181
        {0, 300, 200, true, "01:40", true, true},        // a speed star is kept
        {1, 120, 59, false, "01:01", false, false},      // parking allows 60 s
        {1, 120, 60, true, "01:00", true, true},
        {4, 300, 100, false, "03:20", false, true},  // delivery: third star always
        {4, 300, 200, false, "01:40", true, true},
        {2, 300, 290, false, "00:10", false, false},  // free driving: never a second star
        {3, 300, 290, true, "00:10", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " left " << c.left);
        Build(c.mode);
        // Set after Build, because starting the scene clears the star flags, and before Finish,
        // because the controller works from them.
        SV::star_3_Earned = c.star3Before;
        Finish(c.total, c.left);
        EXPECT_EQ(lc->currentLevelTimeText->text, c.timeText);
        EXPECT_TRUE(SV::star_1_Earned);
        EXPECT_EQ(SV::star_2_Earned, c.star2);
        EXPECT_EQ(SV::star_3_Earned, c.star3);
        EXPECT_TRUE(lc->Star_1->activeSelf());
        EXPECT_EQ(lc->Star_2->activeSelf(), c.star2);
        EXPECT_EQ(lc->Star_3->activeSelf(), c.star3);
    }
}

// The runs build on each other through the saved time, so their order matters. Times are compared
// after rounding up and only a strictly smaller one wins: 179.2, 180 and 179.5 s all count as 180,
// so the second and third runs bring no new best.
TEST_F(LevelCompleteControllerTest, KeepsTheBestTimeInWholeSeconds) {
    struct Run {
        float left;  // of a 300 s countdown
        bool newBest;
        int stored;
        const char* bestText;
    } runs[] = {
        {120.8f, true, 180, "03:00"},   // first completion: 179.2 s stored as 180
        {120.0f, false, 180, "03:00"},  // equal time: kept, no badge
        {120.5f, false, 180, "03:00"},  // 179.5 s is 180 s as well
        {100.0f, false, 180, "03:00"},  // slower
        {150.0f, true, 150, "02:30"},   // faster
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(testing::Message() << "left " << r.left);
        Build(0, 3);
        Finish(300, r.left);
        // The key ends in the level given to Build, here 3, which is why level 0 has no entry at
        // the end.
        EXPECT_EQ(engine::Prefs::GetInt("levelcompleteTime3"), r.stored);
        EXPECT_EQ(lc->NewBestTimePanel->activeSelf(), r.newBest);
        EXPECT_EQ(lc->LvlBestTimeText->text, r.bestText);
    }
    EXPECT_FALSE(engine::Prefs::HasKey("levelcompleteTime0"));
}

// Each case takes 240 - 200 = 40 s on the same level 2. The keys differ by mode, so the later
// modes still get their new-best badge although an equal time is already saved for another mode.
TEST_F(LevelCompleteControllerTest, EachModeKeepsItsOwnBestTimes) {
    struct Case {
        int mode, level;
        const char* key;
    } cases[] = {{0, 2, "levelcompleteTime2"},
                 {1, 2, "parklevelcompTime2"},
                 {4, 2, "deliverylevelcompTime2"}};
    for (const Case& c : cases) {
        Build(c.mode, c.level);
        Finish(240, 200);
        EXPECT_EQ(engine::Prefs::GetInt(c.key), 40) << c.key;
        EXPECT_TRUE(lc->NewBestTimePanel->activeSelf()) << c.key;
    }
    // Free driving and the open world keep none and show zero.
    for (int mode : {2, 3}) {
        Build(mode, 2);
        Finish(240, 200);
        EXPECT_FALSE(lc->NewBestTimePanel->activeSelf()) << mode;
        EXPECT_EQ(lc->LvlBestTimeText->text, "00:00") << mode;
    }
    EXPECT_EQ(engine::Prefs::GetInt("levelcompleteTime2"), 40);
    EXPECT_EQ(engine::Prefs::GetInt("parklevelcompTime2"), 40);
    EXPECT_EQ(engine::Prefs::GetInt("deliverylevelcompTime2"), 40);
}

// The reward is TotalCoins x CashPerCoin, 20 x 5 = 100, whatever number was collected. Finishing
// with no time left removes the time bonus, so the balance is the coin reward alone.
TEST_F(LevelCompleteControllerTest, BonusLevelPaysForEveryCoinPlaced) {
    for (int collected : {0, 7, 20}) {
        Build(0);
        // Prefs still hold the cash of the previous pass, so the balance has to start again from
        // zero.
        engine::Prefs::SetInt(SV::CashPrefs, 0);
        SV::isBonusLevel = true;
        SV::TotalCoins = 20;
        SV::CashPerCoin = 5;
        SV::CurrentCoins = collected;
        SV::LevelCashReward = 999;  // not used on a bonus level
        Finish(300, 0);
        EXPECT_FLOAT_EQ(lc->CashReward, 100.0f) << collected;
        EXPECT_EQ(Cash(), 100) << collected;
    }
}

// Time left is raised to zero before it is used. Otherwise -0.012 s would give 240.012 s elapsed,
// which rounds up to 241 and would show as 04:01.
TEST_F(LevelCompleteControllerTest, NoTimeLeftGivesNoBonusAndTheWholeCountdownAsElapsed) {
    // A clock that never ran, and one that ran out a hair below zero.
    for (float left : {0.0f, -0.012f}) {
        Build(0);
        engine::Prefs::SetInt(SV::CashPrefs, 0);
        SV::LevelCashReward = 300;
        Finish(240, left);
        EXPECT_FLOAT_EQ(lc->timeRemaining, 0.0f) << left;
        EXPECT_FLOAT_EQ(lc->TotalCashReward, 300.0f) << left;
        EXPECT_EQ(Cash(), 300) << left;
        EXPECT_EQ(lc->LvlTimeRemainingText->text, "00:00") << left;
        EXPECT_EQ(lc->currentLevelTimeText->text, "04:00") << left;
    }
}

// The payment belongs to the controller's first run and not to each showing. The two frames after
// the second showing give a repeated payment the time to appear.
TEST_F(LevelCompleteControllerTest, RunsOncePerScene) {
    Build(0);
    SV::LevelCashReward = 100;
    Finish(300, 0);
    EXPECT_EQ(Cash(), 100);
    panel->SetActive(false);
    panel->SetActive(true);
    Frames(2);
    EXPECT_EQ(Cash(), 100) << "showing the panel again must not pay again";
}

// Goes through three stages in order: the button settles the labels, the award pays the total a
// second time, and a repeated award is refused.
TEST_F(LevelCompleteControllerTest, DoublingCreditsTheTotalAgainAndCountsToTwice) {
    Build(0);
    SV::LevelCashReward = 500;
    Finish(300, 30.4f);
    ASSERT_EQ(Cash(), 561);

    // The double button ends the count-up at once, and it stays ended.
    lc->On2XAdPressed();
    EXPECT_EQ(lc->LvlRewardValueText->text, "500");
    EXPECT_EQ(lc->LvlTotalRewardValueText->text, "561");
    // The button was pressed one frame after showing, while the count-up was still in its 0.5 s
    // delay. Waiting 1 s passes that delay, so a pending start that the press had not dropped
    // would show up here.
    Seconds(1.0f);
    EXPECT_FALSE(lc->AllowLerp);
    EXPECT_EQ(lc->LvlTotalRewardValueText->text, "561");

    engine::Time::SetTimeScale(0);  // the advert paused the game
    // The award has to put the time scale back to 1 itself, since the second count-up runs on
    // scaled time and would stand still at zero.
    lc->OnCashRewardDoubled_Awarded();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Cash(), 561 + 561);
    EXPECT_TRUE(lc->RewardDoubled);
    EXPECT_FALSE(lc->DoubleRewardBtn->interactable);
    EXPECT_FALSE(lc->DoubleRewardBtn->gameObject()->GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(lc->Reward2XOfferPanel->activeSelf());
    EXPECT_TRUE(lc->RewardMutipliedPanel->activeSelf());

    // Starts at once, from 561 up to twice 560.8.
    Frames(1);
    EXPECT_TRUE(lc->AllowLerp);
    int midway = std::stoi(lc->LvlTotalRewardValueText->text);
    // After one frame the value may still read 561, so the lower bound is inclusive.
    EXPECT_GE(midway, 561);
    EXPECT_LT(midway, 1122);
    EXPECT_EQ(lc->RewardDoubledValueText->text, lc->LvlTotalRewardValueText->text);
    EXPECT_EQ(lc->LvlRewardValueText->text, "500") << "the base reward is not doubled";
    Seconds(1.1f);
    EXPECT_FALSE(lc->AllowLerp);
    // Twice the exact total is 1121.6, which rounds up to 1122 and matches the two payments of
    // 561.
    EXPECT_EQ(lc->LvlTotalRewardValueText->text, "1122");
    EXPECT_EQ(lc->RewardDoubledValueText->text, "1122");
    EXPECT_EQ(lc->LvlRewardValueText->text, "500");

    // Once per panel, even when the reward arrives twice.
    engine::LogCapture log;
    lc->OnCashRewardDoubled_Awarded();
    EXPECT_EQ(Cash(), 561 + 561);
    EXPECT_TRUE(log.Contains("already doubled"));
}

// The panel is never shown, so no total has been worked out and there is nothing to double. The
// call must leave the balance and the flag alone and only log.
TEST_F(LevelCompleteControllerTest, DoublingBeforeTheResultsIsRefused) {
    Build(0);
    engine::LogCapture log;
    lc->OnCashRewardDoubled_Awarded();
    EXPECT_EQ(Cash(), 0);
    EXPECT_FALSE(lc->RewardDoubled);
    EXPECT_TRUE(log.Contains("before the results"));
}

// The helpers cut fractions, so 59.9 s gives 59 and not 60; a caller that wants rounding up must
// do it first. The zero before the minutes is fixed text and not padding, so ten minutes read
// 010:00.
TEST_F(LevelCompleteControllerTest, TimeSplitsAndFormats) {
    struct Case {
        float s;
        int minutes, seconds;
        const char* text;
    } cases[] = {{0, 0, 0, "00:00"},
                 {59.9f, 0, 59, "00:59"},
                 {125, 2, 5, "02:05"},
                 {180, 3, 0, "03:00"},
                 {600, 10, 0, "010:00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelCompleteController::GetLeftMinutes(c.s), c.minutes) << c.s;
        EXPECT_EQ(LevelCompleteController::GetLeftSeconds(c.s), c.seconds) << c.s;
        EXPECT_EQ(LevelCompleteController::FormatTime(c.s), c.text) << c.s;
    }
}

// The scene's own complete panel, shown the way a level ends.
TEST_F(LevelCompleteControllerTest, TheHudCompletePanelCreditsAndFillsItsTexts) {
    engine::Prefs::SetInt(SV::CashPrefs, 1000);
    LoadGamePlay(0, 3);
    game::ReferenceManager* refs = game::ReferenceManager::Instance();
    game::ReferenceManager::CurrentGameManager()->CurrentLevel->SetActive(false);
    Frames(1);
    game::UIController* hud = refs->UIController.Get();
    ASSERT_NE(hud, nullptr);
    LevelCompleteController* scenePanel = refs->LevelCompleteController.Get();
    ASSERT_NE(scenePanel, nullptr) << "the registry must name the panel's controller";
    // If the registry and the HUD named different objects, the test would show one panel and read
    // the other.
    ASSERT_EQ(scenePanel->gameObject(), hud->CompletePanel.Get());
    ASSERT_EQ(Cash(), 1000) << "nothing is paid before the panel shows";

    SV::LevelCashReward = 500;
    SV::initialTotalLevelTime = 300;
    // With 120.8 s left of 300, 179.2 s have passed. That gives 03:00 and a saved best of 180,
    // while the time left is cut to 02:00.
    refs->Timer->m_leftTime = 120.8f;
    hud->ShowLevelCompletePanel("Well driven!");
    Frames(1);

    // The scene sets its own factor, so the expected reward is worked out from it. A factor of 2
    // would give 741.6, paid as 742.
    const int reward = static_cast<int>(std::ceil(500 + 120.8f * scenePanel->timeBonusFactor));
    EXPECT_EQ(Cash(), 1000 + reward);
    EXPECT_EQ(GameObject::Find("HUD/CashText")->GetComponent<engine::Text>()->text,
              std::to_string(1000 + reward));
    EXPECT_EQ(hud->LvlCompText->text, "Well driven!");
    EXPECT_EQ(scenePanel->currentLevelTimeText->text, "03:00");
    EXPECT_EQ(scenePanel->LvlTimeRemainingText->text, "02:00");
    EXPECT_EQ(scenePanel->LvlBestTimeText->text, "03:00");
    EXPECT_EQ(scenePanel->RewardFactorText->text,
              "x" + std::to_string(scenePanel->timeBonusFactor));
    EXPECT_EQ(engine::Prefs::GetInt("levelcompleteTime3"), 180);
    EXPECT_TRUE(scenePanel->NewBestTimePanel->activeSelf());
    EXPECT_TRUE(scenePanel->Star_1->activeSelf());
    EXPECT_TRUE(scenePanel->Star_2->activeSelf());
    EXPECT_FALSE(scenePanel->Star_3->activeSelf());
    EXPECT_TRUE(scenePanel->Reward2XOfferPanel->activeSelf());
    EXPECT_FALSE(scenePanel->RewardMutipliedPanel->activeSelf());

    // The double button of the scene ends the count-up.
    Seconds(scenePanel->initialDelay + 0.05f);
    // The wait ends just past the delay, so this press meets a running count-up, where the
    // doubling test presses before it starts.
    ASSERT_TRUE(scenePanel->AllowLerp);
    // Pressing the button instead of calling the controller also checks that the scene connects
    // the two.
    scenePanel->DoubleRewardBtn->Press();
    EXPECT_FALSE(scenePanel->AllowLerp);
    EXPECT_EQ(scenePanel->LvlRewardValueText->text, "500");
    EXPECT_EQ(scenePanel->LvlTotalRewardValueText->text, std::to_string(reward));
    EXPECT_EQ(Cash(), 1000 + reward) << "the button itself pays nothing";
}

}  // namespace
