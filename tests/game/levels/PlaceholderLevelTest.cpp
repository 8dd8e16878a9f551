#include "game/levels/PlaceholderLevel.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/EngineStarter.h"
#include "support/LevelFixture.h"

namespace {

using game::StaticVariables;

// On a copy of the game's data, so a Career entry can be put back on the stand-in.
class PlaceholderLevelTest : public testing_support::LevelFixture {
protected:
    // Career level 6 of the copy plays the stand-in.
    void LoadStandInCareerLevel() {
        SetCareerLevel(5, "levels/CareerLevel");
        LoadGamePlay(0, 5);
    }
    game::PlaceholderLevel* Level() {
        game::GameManager* gm = game::ReferenceManager::CurrentGameManager();
        return gm && gm->CurrentLevel ? gm->CurrentLevel->GetComponent<game::PlaceholderLevel>()
                                      : nullptr;
    }
    game::UIController* Hud() { return game::ReferenceManager::Instance()->UIController.Get(); }
};

// The whole way from the start of a level to the fail panel, with nothing
// but the clock: the countdown's end reaches the orchestrator's time-out.
TEST_F(PlaceholderLevelTest, ARunOutClockEndsOnTheFailPanel) {
    LoadStandInCareerLevel();
    game::PlaceholderLevel* level = Level();
    ASSERT_NE(level, nullptr);
    level->Minutes = 0;
    level->Seconds = 2;
    Seconds(0.3f);
    game::UIController* hud = Hud();
    EXPECT_TRUE(hud->TimerPanel->activeSelf());
    EXPECT_FALSE(hud->FailPanel->activeSelf());
    // initialWait, two seconds of countdown, then half a second to the panel.
    Seconds(4.0f);
    EXPECT_TRUE(hud->FailReason_OutOfTime->activeSelf());
    EXPECT_TRUE(hud->FailPanel->activeInHierarchy());
    EXPECT_TRUE(hud->Normal_FailBtns->activeSelf());
    EXPECT_FALSE(hud->FailReason_OutOfFuel->activeSelf());
}

TEST_F(PlaceholderLevelTest, ObjectiveThenEngineStartHandsTheVehicleOver) {
    LoadStandInCareerLevel();
    Frames(1);
    game::UIController* hud = Hud();
    game::GameManager* gm = game::ReferenceManager::CurrentGameManager();
    // Engine off: held in place, controls hidden, the objective a moment later.
    EXPECT_TRUE(gm->CurrentVehicle_RB->isKinematic());
    EXPECT_FALSE(hud->ObjectivePanel->activeSelf());
    Seconds(0.6f);
    EXPECT_TRUE(hud->ObjectivePanel->activeSelf());
    EXPECT_EQ(hud->ObjectiveText->text, Level()->Objective);
    hud->ObjectivePanelOkPressed();
    EXPECT_TRUE(hud->EngineControls->activeSelf());
    EXPECT_FALSE(hud->VehicleControls->activeSelf());
    game::EngineStarter* starter = game::ReferenceManager::Instance()->EngineStarter.Get();
    ASSERT_NE(starter, nullptr) << "the gameplay scene has no engine starter";
    starter->OnEngineStart();
    Frames(2);
    EXPECT_TRUE(StaticVariables::isEngineStarted);
    EXPECT_TRUE(hud->VehicleControls->activeSelf());
    EXPECT_FALSE(gm->CurrentVehicle_RB->isKinematic());
}

TEST_F(PlaceholderLevelTest, FreeDrivingHasNoClock) {
    LoadGamePlay(2);
    Seconds(1.0f);
    EXPECT_FALSE(Hud()->TimerPanel->activeSelf());
}

}  // namespace

namespace {

// A time limit in the data of a mode that runs no clock is said, not run.
TEST_F(PlaceholderLevelTest, ATimeLimitInAClocklessModeIsReportedAndNotRun) {
    LoadGamePlay(3);
    Level()->Seconds = 30;
    engine::LogCapture log;
    Seconds(0.5f);
    EXPECT_TRUE(Level()->started);
    EXPECT_FALSE(Hud()->TimerPanel->activeSelf());
    EXPECT_TRUE(log.Contains("OpenWorldLevel: mode OpenWorld runs no clock"));
}

}  // namespace
