/*
 * Checks the in-game HUD: counters, control scheme, objective, fail, complete and pause panels,
 * and the ways out of a level. Build loads a mode and level, swaps many of the HUD's panels and
 * texts for plain ones under one root, and lets the HUD start; the tests then call its methods as
 * the game or a button would. Results are read from panel states, StaticVariables, Prefs and the
 * analytics log. Saved settings that the HUD reads when it starts must be written before Build.
 */
#include "game/gameplay/UIController.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/menus/AudioController.h"
#include "game/menus/BGMusicController.h"
#include "game/menus/Loading.h"
#include "game/menus/SettingsController.h"
#include "game/state/StaticVariables.h"
#include "packages/ui/UIAnimation.h"
#include "sdk/analytics/ProgressionAnalyticsSdk.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using game::StaticVariables;

// The gameplay scene with the HUD pieces a test needs made in code.
class UIControllerTest : public testing_support::GameFixture {
protected:
    // The swap comes before the frame in which the HUD starts, so its first run already works on
    // these objects. The fail, complete, pause and loading panels are not replaced and stay the
    // scene's own.
    void Build(int mode, int level = 0) {
        LoadGamePlay(mode, level);
        hud = game::ReferenceManager::Instance()->UIController.Get();
        root = GameObject::Create("TestHud");
        hud->HitCounterPanel = Panel("HitCounterPanel");
        hud->HitCounterTxt = Label("HitCounterTxt");
        hud->DamagePanel = Panel("DamagePanel");
        hud->DamageTxt = Label("DamageTxt");
        hud->DamageImg = Panel("DamageImg")->AddComponent<engine::Image>();
        hud->CheckPointPanel = Panel("CheckPointPanel");
        hud->CheckPointTxt = Label("CheckPointTxt");
        hud->CoinCounterTxt = Label("CoinCounterTxt");
        // The objective, fail-button and reason panels start hidden, so that finding one active
        // shows that the HUD opened it.
        hud->ObjectivePanel = Panel("ObjectivePanel", false);
        hud->ObjPanelLvlNoText = Label("ObjPanelLvlNoText");
        hud->ObjectiveText = Label("ObjectiveText");
        hud->VehicleControls = Panel("VehicleControls");
        hud->EngineControls = Panel("EngineControls");
        hud->ControlType_Buttons = Panel("Buttons");
        hud->ControlType_Wheel = Panel("Wheel");
        hud->Normal_FailBtns = Panel("Normal", false);
        hud->TrialLevelAward_FailBtns = Panel("Trial", false);
        hud->FailReason_HurdleHit = Panel("HurdleHit", false);
        // These tests drive the HUD themselves: the stand-in level stays off
        // so it shows no objective or clock of its own.
        game::ReferenceManager::CurrentGameManager()->CurrentLevel->SetActive(false);
        Frames(1);  // the HUD starts
    }
    GameObject* Panel(const std::string& name, bool active = true) {
        GameObject* g = GameObject::Create(name, root);
        g->SetActive(active);
        return g;
    }
    engine::Text* Label(const std::string& name) {
        return Panel(name)->AddComponent<engine::Text>();
    }
    // Leaving a level names the next scene on the loading screen's component. Reading that name
    // tells where the HUD is going without waiting for the load.
    std::string LoadingScene() { return hud->LoadingBG->GetComponent<game::Loading>()->SceneName; }
    // Counts enable calls of a panel by watching a marker component.
    game::UIController* hud = nullptr;
    GameObject* root = nullptr;
};

TEST_F(UIControllerTest, CountersShowTwoDigitValues) {
    Build(0);
    StaticVariables::CurrentHits = 2;
    StaticVariables::TotalHitsAllowed = 5;
    hud->UpdateHitCounter();
    EXPECT_EQ(hud->HitCounterTxt->text, "02 / 05");

    // Damage is measured against ten hits and not against TotalHitsAllowed, which is still 5 here:
    // three hits give 30 % and a fill of 0.3, not 60 %.
    struct Case {
        int hits;
        const char* text;
        float fill;
    } damage[] = {{0, "00 %", 0.0f}, {3, "30 %", 0.3f}, {10, "100 %", 1.0f}};
    for (auto& c : damage) {
        StaticVariables::CurrentHits = c.hits;
        hud->UpdateDamageCounter();
        EXPECT_EQ(hud->DamageTxt->text, c.text);
        EXPECT_FLOAT_EQ(hud->DamageImg->fillAmount, c.fill);
    }

    StaticVariables::currentCheckPoints = 3;
    StaticVariables::totalCheckPoints = 12;
    hud->UpdateCheckPointCounter();
    EXPECT_EQ(hud->CheckPointTxt->text, "03 / 12");

    StaticVariables::CurrentCoins = 7;
    StaticVariables::TotalCoins = 20;
    hud->UpdateCoinsCounter();
    EXPECT_EQ(hud->CoinCounterTxt->text, "07 / 20");
}

// In the real HUD every counter update replays the panel's appear animation.
TEST_F(UIControllerTest, CounterUpdatesReplayTheAppearAnimation) {
    // Loads the scene without Build, because the plain panels made there carry no animation.
    LoadGamePlay(0);
    Frames(1);
    hud = game::ReferenceManager::Instance()->UIController.Get();
    // Plain functions, not member pointers: the undefined-behaviour checker
    // misreads calls through a table of member-function pointers.
    struct Case {
        const char* name;
        // Each entry pairs an update with the object whose animation it should replay. The lambdas
        // capture nothing, so they convert to plain function pointers.
        void (*update)(game::UIController&);
        GameObject* animated;
    } cases[] = {
        {"hits", [](game::UIController& h) { h.UpdateHitCounter(); }, hud->HitCounterPanel.Get()},
        {"damage", [](game::UIController& h) { h.UpdateDamageCounter(); }, hud->DamagePanel.Get()},
        {"check points", [](game::UIController& h) { h.UpdateCheckPointCounter(); },
         hud->CheckPointPanel.Get()},
        {"coins", [](game::UIController& h) { h.UpdateCoinsCounter(); },
         hud->CoinCounterTxt ? hud->CoinCounterTxt->gameObject() : nullptr},
    };
    if (GameObject* coins = hud->CoinsCounterPanel.Get()) coins->SetActive(true);
    for (const Case& c : cases) {
        ASSERT_NE(c.animated, nullptr) << c.name;
        auto* anim = c.animated->GetComponent<packages::UIAnimation>();
        ASSERT_NE(anim, nullptr) << c.name << " has no appear animation";
        c.update(*hud);
        // One second lets the animation of the first update end. The check after it makes sure of
        // that, so playing again can only come from the second update.
        Seconds(1.0f);
        EXPECT_FALSE(anim->isPlaying()) << c.name;
        c.update(*hud);
        EXPECT_TRUE(anim->isPlaying()) << c.name << ": the update did not replay it";
    }
}

// Mode 2 must leave the label alone. The marker text shows that nothing was written, which an
// empty label could not tell apart from cleared text.
TEST_F(UIControllerTest, CoinCounterOnlyCountsInCareer) {
    Build(2);
    StaticVariables::CurrentCoins = 7;
    hud->CoinCounterTxt->text = "unchanged";
    hud->UpdateCoinsCounter();
    EXPECT_EQ(hud->CoinCounterTxt->text, "unchanged");
}

TEST_F(UIControllerTest, ControlSchemeFollowsTheSaveAndToggles) {
    // Saved before Build because the HUD picks the control scheme when it starts; here 1 selects
    // the wheel and 0 the buttons.
    engine::Prefs::SetInt("ControlIdPrefs", 1);
    Build(0);
    EXPECT_TRUE(StaticVariables::SteeringWheel);
    EXPECT_TRUE(hud->ControlType_Wheel->activeSelf());
    EXPECT_FALSE(hud->ControlType_Buttons->activeSelf());
    EXPECT_FALSE(hud->VehicleControls->activeSelf());  // hidden until the objective is confirmed

    // A toggle changes the saved value, the flag and the two panels together, so the choice also
    // holds for the next level. A second toggle returns to the first scheme.
    hud->ToggleControl();
    EXPECT_EQ(engine::Prefs::GetInt("ControlIdPrefs"), 0);
    EXPECT_FALSE(StaticVariables::SteeringWheel);
    EXPECT_TRUE(hud->ControlType_Buttons->activeSelf());
    EXPECT_FALSE(hud->ControlType_Wheel->activeSelf());
    hud->ToggleControl();
    EXPECT_EQ(engine::Prefs::GetInt("ControlIdPrefs"), 1);
}

TEST_F(UIControllerTest, ObjectivePanelAppearsAfterItsDelayAndOkRestoresControls) {
    Build(1, 6);
    // The texts are filled in at once and only the panel waits for the delay. Level 6 counts from
    // zero, so it shows as LEVEL 07.
    hud->ShowObjectivePanel("Park in the bay", 1.0f);
    EXPECT_EQ(hud->ObjPanelLvlNoText->text, "LEVEL 07");
    EXPECT_EQ(hud->ObjectiveText->text, "Park in the bay");
    // The two waits add up to 0.9 and then 1.1 s, one on each side of the 1 s delay.
    Seconds(0.9f);
    EXPECT_FALSE(hud->ObjectivePanel->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(hud->ObjectivePanel->activeSelf());

    // The state of the engine decides which controls come back after OK, so it is set before the
    // press.
    StaticVariables::isEngineStarted = false;
    hud->ObjectivePanelOkPressed();
    EXPECT_FALSE(hud->ObjectivePanel->activeSelf());
    EXPECT_TRUE(hud->EngineControls->activeSelf());
    EXPECT_FALSE(hud->VehicleControls->activeSelf());  // engine off: engine controls only
    EXPECT_TRUE(hud->once);
}

// The music fades out on the first OK of a level only, through the pause
// menu's settings panel, and the crowd cheers at the complete panel.
TEST_F(UIControllerTest, FirstObjectiveOkFadesTheMusicAndCompletionCheers) {
    // The music object is made before the gameplay scene loads and is used after it, so it has to
    // outlive the load.
    GameObject* musicObject = GameObject::Create("Music");
    auto* source = musicObject->AddComponent<engine::AudioSource>();
    auto* music = musicObject->AddComponent<game::BGMusicController>();
    Build(0);
    ASSERT_NE(game::ReferenceManager::Instance()->SettingsController.Get(), nullptr);
    source->SetVolume(0.25f);
    hud->ObjectivePanelOkPressed();
    // The fade must have reached zero within 0.6 s.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    // Brings the volume back up, so that a second fade would be heard as a drop from 0.25. The
    // second press comes after the HUD's once flag is set, and must leave the volume as it is.
    music->SetMusicVolume(0.25f);
    hud->ObjectivePanelOkPressed();
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f) << "a later OK must not fade again";

    game::AudioController* audio = game::ReferenceManager::Instance()->AudioController.Get();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->ASourceSFX.Get(), nullptr);
    // The effects source must be silent first; otherwise the check after the complete panel could
    // pass on an earlier sound.
    EXPECT_FALSE(audio->ASourceSFX->isPlaying());
    hud->ShowLevelCompletePanel("Well driven");
    EXPECT_TRUE(audio->ASourceSFX->isPlaying());
    // Leaving the level silences the effects.
    hud->RestartScene();
    EXPECT_FALSE(audio->ASourceSFX->isPlaying());
}

// Modes 0 and 4 show a number counted from one, so level 0 reads LEVEL 01. Modes 2 and 3 show a
// fixed name instead.
TEST_F(UIControllerTest, LevelTextsByMode) {
    struct Case {
        int mode;
        const char* text;
    } cases[] = {{0, "LEVEL 01"}, {4, "LEVEL 01"}, {2, "FREE MODE"}, {3, "OPEN WORLD"}};
    for (auto& c : cases) {
        Build(c.mode);
        hud->SetObjLvlTexts();
        EXPECT_EQ(hud->ObjPanelLvlNoText->text, c.text);
    }
}

TEST_F(UIControllerTest, FailShowsTheReasonThenThePanelWithTheRightButtons) {
    Build(0, 4);
    // The reason shows and the controls go at once. The fail panel follows after a short delay,
    // and the wait of 0.55 s is just long enough for it.
    hud->ShowFailPanel_HurdleHit();
    EXPECT_TRUE(hud->FailReason_HurdleHit->activeSelf());
    EXPECT_FALSE(hud->VehicleControls->activeSelf());
    Seconds(0.55f);
    EXPECT_TRUE(hud->FailPanel->activeSelf());
    EXPECT_TRUE(hud->Normal_FailBtns->activeSelf());
    EXPECT_FALSE(hud->TrialLevelAward_FailBtns->activeSelf());
    EXPECT_FALSE(game::ReferenceManager::Instance()->MainCam->enabled());
    // The log keeps every event so far, so the last entry is the one for this failure. Its level
    // counts from one: level 4 is logged as 5.
    auto progression = sdk::ProgressionAnalyticsSdk::Logged();
    ASSERT_FALSE(progression.empty());
    EXPECT_EQ(progression.back().status, sdk::ProgressionAnalyticsSdk::Status::Fail);
    EXPECT_EQ(progression.back().text, "Mode 0 Level 5");

    // The saved trial award selects the other set of fail buttons. The scene is built again so
    // that both sets start hidden.
    engine::Prefs::SetInt("LevelTrialAwardedPrefs", 1);
    Build(0, 4);
    hud->ShowFailPanel_HurdleHit();
    Seconds(0.55f);
    EXPECT_TRUE(hud->TrialLevelAward_FailBtns->activeSelf());
    EXPECT_FALSE(hud->Normal_FailBtns->activeSelf());
}

TEST_F(UIControllerTest, DisablingTheHudCancelsItsPendingCalls) {
    Build(0);
    hud->ShowFailPanel_HurdleHit();
    hud->SetEnabled(false);
    // One second is longer than the 0.55 s in which the fail panel appears elsewhere, so a pending
    // call that survived the disabling would have opened it.
    Seconds(1.0f);
    EXPECT_FALSE(hud->FailPanel->activeSelf());
}

TEST_F(UIControllerTest, CompleteUnlocksAndShowsThePanel) {
    // Level 2 counts from zero, so it is the third level. With 3 saved, completing it raises the
    // saved value to 4, and the analytics text also names level 3.
    engine::Prefs::SetInt("LevelsPrefs", 3);
    Build(0, 2);
    hud->ShowCompletePanel();
    EXPECT_EQ(engine::Prefs::GetInt("LevelsPrefs"), 4);
    EXPECT_TRUE(hud->CompletePanel->activeSelf());
    EXPECT_EQ(sdk::ProgressionAnalyticsSdk::Logged().back().text, "Mode 0 Level 3");
}

TEST_F(UIControllerTest, PauseStopsTimeAndResumeRestartsIt) {
    Build(0);
    // The pause menu's settings show what is saved now, not what they showed
    // the last time (their own first run already read the save once).
    hud->PausePressed();
    hud->ResumePressed();
    engine::Prefs::SetFloat(StaticVariables::MusicVolPrefs, 0.5f);
    hud->PausePressed();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(hud->PausePanel->activeSelf());
    game::SettingsController* settings =
        game::ReferenceManager::Instance()->SettingsController.Get();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->MusicSlider.Get(), nullptr);
    EXPECT_FLOAT_EQ(settings->MusicSlider->value(), 0.5f);
    // The main camera is off while the pause menu covers the game and must come back on with the
    // resume.
    EXPECT_FALSE(game::ReferenceManager::Instance()->MainCam->enabled());
    hud->ResumePressed();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(hud->PausePanel->activeSelf());
    EXPECT_TRUE(game::ReferenceManager::Instance()->MainCam->enabled());
    EXPECT_TRUE(hud->VehicleControls->activeSelf());
}

// Levels count from zero: 29 ends mode 0 and 39 ends mode 1, while mode 2 is done after any run of
// it tested here. At the end of a mode LevelID keeps its value and the menu loads; otherwise it
// goes up by one, such as 13 to 14, and GamePlay loads again.
TEST_F(UIControllerTest, NextGoesOnOrEndsTheMode) {
    struct Case {
        int mode, level;
        const char* scene;
        int nextLevel;
        bool modeDone;
    } cases[] = {
        {0, 29, "Menu", 29, true},       // last Career level
        {0, 13, "GamePlay", 14, false},  // an earlier one
        {1, 39, "Menu", 39, true},      {4, 5, "GamePlay", 6, false}, {2, 0, "Menu", 0, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.level));
        // The flag is static and outlives the scene, so one case would pass its result on to the
        // next without this.
        StaticVariables::CameFromGamePlay_Next_ModeDone = false;
        Build(c.mode, c.level);
        // Driving, as on a complete panel (a level holds the vehicle until its engine starts).
        game::ReferenceManager::Instance()->GameManager->ResumeVehicle();
        hud->Next();
        EXPECT_EQ(LoadingScene(), c.scene);
        EXPECT_EQ(StaticVariables::LevelID, c.nextLevel);
        EXPECT_EQ(StaticVariables::CameFromGamePlay_Next_ModeDone, c.modeDone);
        EXPECT_TRUE(hud->LoadingBG->activeSelf());
        // Next leaves the vehicle free to move, while Home and Garage hold it, as the following
        // test checks.
        EXPECT_FALSE(
            game::ReferenceManager::Instance()->GameManager->CurrentVehicle_RB->isKinematic());
    }
}

// Leaving for the menu in mode 2 marks the mode as done, by either way out; in mode 0 it does not.
// The garage flag follows only the garage button.
TEST_F(UIControllerTest, HomeAndGarageSetTheMenuFlagsAndRestoreTheVehicle) {
    engine::Prefs::SetInt("LastSelectedVehicle", 1);
    struct Case {
        int mode;
        bool garage, modeDone, garageFlag;
    } cases[] = {{2, false, true, false},
                 {0, false, false, false},
                 {0, true, false, true},
                 {2, true, true, true}};
    for (auto& c : cases) {
        StaticVariables::CameFromGamePlay_Next_ModeDone = false;
        StaticVariables::CameFromGamePlay_Garage = false;
        Build(c.mode, 0);
        // Set after Build, so the level's own start cannot change it. Both ways out must put back
        // the saved choice, 1, so that a vehicle on trial does not stay selected in the menu.
        StaticVariables::VehicleID = 2;  // on a trial
        c.garage ? hud->Garage() : hud->Home();
        EXPECT_EQ(LoadingScene(), "Menu");
        EXPECT_EQ(StaticVariables::CameFromGamePlay_Next_ModeDone, c.modeDone);
        EXPECT_EQ(StaticVariables::CameFromGamePlay_Garage, c.garageFlag);
        EXPECT_EQ(StaticVariables::VehicleID, 1);
        EXPECT_TRUE(
            game::ReferenceManager::Instance()->GameManager->CurrentVehicle_RB->isKinematic());
    }
}

}  // namespace
