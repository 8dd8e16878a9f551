/*
 * Plays level 19, in which the bus drives off without brakes and wins by coming to rest untouched.
 * SetUp loads the level and runs one frame; the tests then go on through UntilFrozen, where the
 * objective stops time, and PressOk, which brings it back and leads to the throttle's fade.
 * Stopping without a hit completes the level, while one touch, made by CrateInTheWay, fails it.
 * The time scale is shared by the whole engine, so the waits here depend on whether a step runs in
 * game time or real time.
 */
#include "game/levels/LevelCareer19.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/ActivateInVehiclePassengers.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/SpeedMeterController.h"
#include "game/vehicle/VehicleBrakeFailInput.h"
#include "game/vehicle/VehicleTrigger.h"
#include "packages/vehicle/VehicleController.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using SV = game::StaticVariables;

// Career level 19 on its real template, in the city: the runaway bus with
// no traffic (the fixture's spawner stands in) and nothing in its way.
class LevelCareer19Test : public testing_support::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        LoadGamePlay(0, 18);
        ASSERT_NE(Script19(), nullptr);
        Frames(1);
    }
    // A test may end with time slowed or frozen. The scale outlives the scene, so it is put back
    // to 1 before the base class tears down.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        LevelFixture::TearDown();
    }
    game::LevelCareer19* Script19() { return Script<game::LevelCareer19>(); }
    GameObject* Bus() { return Gm()->CurrentVehicle.Get(); }
    game::VehicleBrakeFailInput* Brakes() {
        return Bus()->GetComponent<game::VehicleBrakeFailInput>();
    }
    packages::VehicleController* Controller() {
        return Bus()->GetComponent<packages::VehicleController>();
    }
    // An unset reference counts as not shown, so callers need no null check of their own.
    bool Shown(const engine::Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    // Goes through the button's component, so the press takes the same path as a player's.
    void PressOk() { Hud()->ObjectivePanelOKBtn->GetComponent<engine::Button>()->Press(); }
    // Through the intro to the frozen world behind the objective.
    void UntilFrozen() {
        // The panel opens before time has stopped, so the freeze needs a wait of its own.
        ASSERT_TRUE(RunUntil([&] { return Shown(Hud()->ObjectivePanel); }, 10.0f));
        ASSERT_TRUE(RunUntil([] { return engine::Time::timeScale() == 0; }, 3.0f));
    }
    // A loose crate put inside the front of the bus: they touch in the next step.
    void CrateInTheWay() {
        GameObject* c = GameObject::Create("Crate");
        c->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
        auto* body = c->AddComponent<engine::Rigidbody>();
        body->mass = 20;
        // The crate is off while it is placed, so it does not touch anything at the origin where
        // it was made.
        c->SetActive(false);
        c->transform().SetPosition(Bus()->transform().TransformPoint({0, 1.9f, 4.5f}));
        // The bus is moving, so the crate is given the same velocity; otherwise the two would
        // start with a sudden difference in speed.
        body->SetVelocity(Bus()->GetComponent<engine::Rigidbody>()->velocity());
        c->SetActive(true);
        Frames(3);
    }
    // Gives the first reason text that is not empty, or an empty string, which then fails the
    // comparison.
    std::string ReasonText() {
        for (engine::Text* t : Hud()->FailReason_HurdleHit->GetComponentsInChildren<engine::Text>())
            if (!t->text.empty()) return t->text;
        return {};
    }
};

TEST_F(LevelCareer19Test, TheBusSetsOffByItselfWithItsBrakesGoneAndPassengersAboard) {
    game::LevelCareer19* script = Script19();
    EXPECT_EQ(script->Row().traffic, game::LevelRow::Traffic::AtCreation);
    EXPECT_TRUE(game::ReferenceManager::Instance()->CreateAI->enabled());
    EXPECT_TRUE(SV::BrakesFailed);
    EXPECT_TRUE(SV::isEngineStarted);
    EXPECT_TRUE(Brakes()->enabled());
    // The vehicle's usual trigger is off while the brake-failure input is on.
    EXPECT_FALSE(Bus()->GetComponent<game::VehicleTrigger>()->enabled());
    EXPECT_FALSE(Bus()->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FLOAT_EQ(Controller()->maxSpeed, script->MaxSpeed);
    // Nothing to press and no pick-up: the engine runs, the stop is off.
    EXPECT_FALSE(Shown(Hud()->EngineButton));
    EXPECT_FALSE(Shown(Hud()->AnimSkipButton));
    EXPECT_FALSE(Shown(Stops()->PickUpStop));
    EXPECT_TRUE(Shown(Hud()->NoBrakesWarningPanel));
    EXPECT_TRUE(Shown(Hud()->NoBrakesWarningCutScene));
    EXPECT_EQ(SV::TotalHitsAllowed, 1);
    // One allowed hit means that the first touch already reaches the limit.
    EXPECT_EQ(Hud()->HitCounterTxt->text, "00 / 01");
    auto* seated = Bus()->GetComponentInChildren<game::ActivateInVehiclePassengers>(true);
    ASSERT_NE(seated, nullptr);
    EXPECT_GE(seated->ActivePassengers.size(), 2u);
    // The intro follows the bus, which gathers speed on its own.
    EXPECT_EQ(script->Settings()->LevelStartAnim->transform().parent(), Bus());
    Seconds(1.5f);
    // No test input is given, so this speed comes from the level's own throttle.
    EXPECT_GT(Controller()->speed(), 5.0f);
}

TEST_F(LevelCareer19Test, TheWorldFreezesBehindTheObjectiveAndOkBringsTimeBack) {
    UntilFrozen();
    EXPECT_FALSE(Shown(Hud()->NoBrakesWarningCutScene));
    const float frozenAt = Controller()->speed();
    // Seconds goes on counting while the time scale is 0; the bus keeps its speed value because no
    // game time passes.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Controller()->speed(), frozenAt);
    PressOk();
    EXPECT_FALSE(Shown(Hud()->ObjectivePanel));
    Seconds(0.75f);  // half the real-time fade from 0.4 to 1
    // Halfway from 0.4 to 1 is 0.7, so the bounds leave 0.2 on either side.
    EXPECT_GT(engine::Time::timeScale(), 0.5f);
    EXPECT_LT(engine::Time::timeScale(), 0.9f);
    // With the 0.75 seconds before it, this makes 1.75, past the end of the 1.5-second fade.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // No speed star on this level.
    auto* meter = dynamic_cast<game::SpeedMeterController*>(
        game::ReferenceManager::Instance()->SpeedMeterController.Get());
    EXPECT_FALSE(meter->CheckFor3rdStar);
}

TEST_F(LevelCareer19Test, TheThrottleFadesOnceAndASecondOkDoesNotStartItAgain) {
    game::LevelCareer19* script = Script19();
    // Both times are shortened before OK is pressed, because the press is what sets the wait and
    // the fade going.
    script->initialWait = 1;
    script->timeToLerp = 1;
    UntilFrozen();
    PressOk();
    Seconds(1.5f);  // time back to normal; the wait is game time
    EXPECT_TRUE(Brakes()->throttleForward);
    // The flag is waited for in both directions: it turns on when the wait ends and off when the
    // fade is done.
    ASSERT_TRUE(RunUntil([&] { return script->AllowInputLerp; }, 2.0f));
    ASSERT_TRUE(RunUntil([&] { return !script->AllowInputLerp; }, 2.0f));
    EXPECT_FLOAT_EQ(Brakes()->throttleForwardRandom, 0);
    // The input takes a few frames to act on a throttle value of zero.
    Frames(3);
    EXPECT_FALSE(Brakes()->throttleForward);  // the throttle is cut
    // The fade's progress is kept, since a restarted fade would change it even if the throttle
    // ended at zero again.
    const float t = script->t;
    PressOk();
    // The wait and the fade take one second each, so 2.5 seconds would be enough for a second run
    // to show.
    Seconds(2.5f);
    EXPECT_FALSE(script->AllowInputLerp);
    EXPECT_FLOAT_EQ(script->t, t);
    EXPECT_FLOAT_EQ(Brakes()->throttleForwardRandom, 0);
}

TEST_F(LevelCareer19Test, ComingToRestUntouchedIsCelebratedWithAllStars) {
    game::LevelCareer19* script = Script19();
    script->initialWait = 1;
    script->timeToLerp = 2;
    UntilFrozen();
    PressOk();
    // The bus has to roll to a stop by itself after the throttle is cut, so the limit is generous.
    ASSERT_TRUE(RunUntil([&] { return Shown(Hud()->CompletePanel); }, 90.0f));
    EXPECT_FALSE(Shown(Hud()->FailPanel));
    EXPECT_TRUE(SV::star_3_Earned);
    EXPECT_EQ(SV::CurrentHits, 0);
    EXPECT_TRUE(Shown(Gm()->HappyPassengers));
    // The level has no pick-up, so its completion must not show the path to one.
    EXPECT_FALSE(Shown(script->Settings()->PathToPickUp));
    EXPECT_TRUE(Bus()->GetComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(LevelCareer19Test, OneTouchFailsWithTheHurdleReason) {
    UntilFrozen();
    PressOk();
    // Two seconds outlast the 1.5-second fade, so the touch happens at normal speed.
    Seconds(2.0f);
    CrateInTheWay();
    EXPECT_EQ(SV::CurrentHits, 1);
    // The hit counts at once, but the panel may follow later, hence the long limit.
    ASSERT_TRUE(RunUntil([&] { return Shown(Hud()->FailPanel); }, 12.0f));
    EXPECT_TRUE(Hud()->FailReason_HurdleHit->activeSelf());
    EXPECT_FALSE(Hud()->FailReason_OutOfTime->activeSelf());
    EXPECT_EQ(ReasonText(), "Too many hits");
    EXPECT_FALSE(Shown(Hud()->CompletePanel));
    // At rest after a hit completes nothing.
    Seconds(2.0f);
    EXPECT_FALSE(Shown(Hud()->CompletePanel));
}

// Leaving while the intro plays: its end (slow motion, then the freeze)
// comes while the loading screen runs, which must not stop it.
TEST_F(LevelCareer19Test, LeavingDuringTheIntroLoadsTheNextSceneInRealTime) {
    // The count is taken before the restart, so a higher one proves that a new scene was loaded.
    const int loads = eng().scenes().LoadCount();
    // One frame has run since the load, so the intro is still playing when the scene is left.
    Hud()->RestartScene();
    ASSERT_TRUE(RunUntil([&] { return eng().scenes().LoadCount() > loads; }, 20.0f));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // The script is fetched again, because the restart replaced the level that SetUp had loaded.
    ASSERT_NE(Script19(), nullptr);
    EXPECT_TRUE(Script19()->running());
}

}  // namespace
