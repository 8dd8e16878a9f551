/*
 * Moves the bus in and out of a convoy's trigger volume and checks what leaving costs. An exit
 * uses up a chance, shows the rejoin panel and starts a countdown; coming back stops the countdown
 * and restores its window. The level fails when either the time or the chances run out. Fails are
 * counted by TestConvoyLevel and exit events by a shared counter, while In and Out do the moving.
 */
#include "game/vehicle/ConvoyTriggerControl.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelScript.h"
#include "game/presentation/Fade.h"
#include "support/VehicleSystemsFixture.h"

namespace {

using engine::GameObject;

// The convoy level as the trigger sees it: its fails are counted. It sits on
// an inactive object, so it runs no level sequence of its own.
class TestConvoyLevel : public game::LevelScript {
public:
    TestConvoyLevel() : LevelScript(game::LevelRow{}) {}
    int fails = 0;
    // Does not call the base, so a fail is only counted and the bus can still be moved through the
    // volume afterwards.
    void OnLevelFail() override { ++fails; }
    const game::LevelSettings* Settings() override { return nullptr; }

protected:
    void ResetPathsAfterStart() override {}
    void PlaceStops() override {}
    bool RaisesBeforeDisablingOnSkip() const override { return false; }
};

// The convoy trigger template beside a driven Career level; the bus is put
// into and out of it.
class ConvoyTriggerControlTest : public testing_support::VehicleSystemsFixture {
protected:
    void SetUp() override {
        VehicleSystemsFixture::SetUp();
        StartDriving();
        GameObject* holder = GameObject::Create("ConvoyLevel");
        // Switched off before the component is added, so the level never gets to start.
        holder->SetActive(false);
        level = holder->AddComponent<TestConvoyLevel>();
        volume = Place("furniture/ConvoyTrigger", Yard(-60, -60));
        convoy = volume->GetComponent<game::ConvoyTriggerControl>();
        ASSERT_NE(convoy, nullptr);
        convoy->Level17 = level;
        // The listener holds its own reference to the counter, so it stays valid however long the
        // event keeps the listener.
        exits = std::make_shared<int>(0);
        convoy->OnTriggerExitWithPlayer.AddListener([e = exits] { ++*e; });
        Steps(1);
    }
    void In() {
        PlaceBus(volume->transform().TransformPoint({0, 0.5f, 0}));
        Steps(2);
    }
    void Out() {
        PlaceBus(volume->transform().TransformPoint({0, 0.5f, -60}));
        Steps(2);
    }
    GameObject* Panel() { return Hud()->RejoinConvoyInstPanel.Get(); }
    std::string Clock() { return Hud()->RejoinConvoytimer_Txt->text; }
    engine::Color MarkerColour() { return convoy->PosInConvoyInd->startColor; }

    GameObject* volume = nullptr;
    game::ConvoyTriggerControl* convoy = nullptr;
    TestConvoyLevel* level = nullptr;
    std::shared_ptr<int> exits;
};

TEST_F(ConvoyTriggerControlTest, FirstRunSetsTheChancesAndKeepsTheScenesWindow) {
    EXPECT_EQ(convoy->TotalRejoinChances, 10000);
    EXPECT_FLOAT_EQ(convoy->FromSecondtime_Rejointime, 6);
    // The scene's window is kept here because TotalRejoinTime itself counts down and has to be put
    // back on rejoining.
    EXPECT_FLOAT_EQ(convoy->initialtime, 10);
    EXPECT_FALSE(convoy->AllowTimer);
}

TEST_F(ConvoyTriggerControlTest, LeavingStartsTheCountdownAndRejoiningResetsIt) {
    In();
    Out();
    EXPECT_EQ(convoy->leftCounter, 1);
    EXPECT_TRUE(convoy->AllowTimer);
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_EQ(MarkerColour(), convoy->LeftColor);
    EXPECT_TRUE(convoy->ArrowInd->activeSelf());
    EXPECT_EQ(*exits, 1);
    StepSeconds(2.5f);
    EXPECT_EQ(Clock(), "7");  // 10 s less 2.5 and a little, rounded down
    In();
    EXPECT_FALSE(convoy->AllowTimer);
    EXPECT_FLOAT_EQ(convoy->TotalRejoinTime, 10);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(MarkerColour(), convoy->NormalColor);
    EXPECT_FALSE(convoy->ArrowInd->activeSelf());
    // Longer than the whole ten-second window, so a countdown still running would have failed the
    // level by now.
    StepSeconds(12);
    EXPECT_EQ(level->fails, 0);
}

TEST_F(ConvoyTriggerControlTest, FromTheSecondExitOnTheWindowIsSixSecondsWhateverTheFirstWas) {
    // One window shorter than six seconds and one longer, so neither a lower nor an upper limit
    // could pass for the fixed six.
    for (float first : {3.0f, 15.0f}) {
        SCOPED_TRACE(first);
        // A copy with the scene's own first window, set before it first runs.
        GameObject* spot = GameObject::Create("ConvoySpot");
        spot->SetActive(false);
        spot->transform().SetPosition(Yard(-120, -60 + first * 5));
        // Made under an inactive parent, the copy does not run until spot is switched on, which
        // leaves time to set its window. Reassigning volume and convoy points In, Out and the
        // other helpers at this copy.
        volume = engine::Instantiate(eng().templates().Get("furniture/ConvoyTrigger"), spot);
        convoy = volume->GetComponent<game::ConvoyTriggerControl>();
        convoy->TotalRejoinTime = first;
        convoy->Level17 = level;
        // Both rounds share one level, so the count starts afresh.
        level->fails = 0;
        spot->SetActive(true);
        EXPECT_FLOAT_EQ(convoy->initialtime, first);
        Steps(1);
        In();
        Out();  // the countdown has run for the two steps since
        EXPECT_NEAR(convoy->TotalRejoinTime, first, 0.05f);
        In();
        Out();
        EXPECT_NEAR(convoy->TotalRejoinTime, 6, 0.05f);
        // With the two steps in Out this stays just under six seconds; the 0.3 s allowed next
        // reaches just past it.
        StepSeconds(5.9f);
        EXPECT_EQ(level->fails, 0);
        ASSERT_TRUE(RunUntil([&] { return level->fails > 0; }, 0.3f));
        EXPECT_FALSE(Panel()->activeSelf());
        EXPECT_FALSE(convoy->AllowTimer);
    }
}

TEST_F(ConvoyTriggerControlTest, ARunOutCountdownFailsTheLevelOnceEvenIfTheConvoyComesBack) {
    In();
    Out();
    ASSERT_TRUE(RunUntil([&] { return level->fails > 0; }, 10.5f));
    EXPECT_FALSE(convoy->GetComponent<engine::Collider>()->enabled());
    // The convoy rolls on over the stopped bus and away again.
    In();
    Out();
    // Longer than the six seconds a second exit would allow, so a countdown started again would
    // show up as a second fail.
    StepSeconds(8);
    EXPECT_EQ(level->fails, 1);
}

TEST_F(ConvoyTriggerControlTest, WithoutItsLevelNamedItFailsTheCurrentLevel) {
    convoy->Level17 = nullptr;
    // With a single chance the first exit fails at once, without waiting for the countdown.
    convoy->TotalRejoinChances = 1;
    In();
    Out();
    // The running level's fail stops the vehicle.
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
}

TEST_F(ConvoyTriggerControlTest, UsingUpTheChancesFailsAtOnce) {
    convoy->TotalRejoinChances = 2;  // the game's 10000 are never reached
    In();
    Out();
    EXPECT_EQ(level->fails, 0);
    In();
    Out();
    // Read two steps after the exit, long before six seconds are up, so the fail comes from the
    // chances and not the clock.
    EXPECT_EQ(level->fails, 1);
    EXPECT_FALSE(convoy->TriggerMesh->activeSelf());
    EXPECT_FALSE(convoy->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(game::Fade::Instance()->FadeDir, 1);
    // The exit that fails the level still raises its event.
    EXPECT_EQ(*exits, 2);
}

TEST_F(ConvoyTriggerControlTest, ADelayedExitEventComesAfterItsDelay) {
    convoy->Delay = true;
    convoy->Delay_time = 1;
    In();
    Out();
    // Without the delay the event would already have come, as it does two steps after an exit
    // elsewhere.
    EXPECT_EQ(*exits, 0);
    StepSeconds(1.05f);
    EXPECT_EQ(*exits, 1);
}

}  // namespace

KERBSIDE_COMPONENT(TestConvoyLevel, "TestConvoyLevel") {
    // Gives the reflected type the same base as the C++ class.
    type.Base<game::LevelScript>();
}
