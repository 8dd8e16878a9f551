/*
 * Plays level 8 from the faulty engine through the garage to the pick-up and drop, and checks its
 * achievement and its timeout. SetUp loads the level as one played before and keeps its script,
 * settings and vehicle controller for the tests. The garage and the stops are driven by firing
 * their events, so the bus need not be driven to them. Tuning is the turning point: before it the
 * bus is slow, may smoke and has no open stop, and after it the speed is restored, the smoke is
 * gone and the stop opens.
 */
#include "game/levels/LevelCareer08.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelGenericSettings.h"
#include "game/passengers/StopController.h"
#include "game/presentation/behaviours/TriggerControl.h"
#include "game/state/StaticVariables.h"
#include "packages/roads/RouteLine.h"
#include "packages/vehicle/VehicleController.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using game::StaticVariables;

// Career level 8 on its real template: the faulty engine, the garage and the
// plain pick-up and drop after it.
class LevelCareer08Test : public testing_support::LevelFixture {
protected:
    // The progress value is written before the load, so the level starts as a replay. Index 7 is
    // level 8.
    void SetUp() override {
        LevelFixture::SetUp();
        engine::Prefs::SetInt(StaticVariables::LevelsPrefs, 12);  // played before
        LoadGamePlay(0, 7);
        ASSERT_NE(Level(), nullptr);
        ASSERT_EQ(Level()->name, "LevelCareer08");
        script = Script<game::LevelCareer08>();
        ASSERT_NE(script, nullptr);
        settings = Level()->GetComponent<game::LevelGenericSettings>();
        car = Gm()->CurrentVehicle->GetComponent<packages::VehicleController>();
        ASSERT_NE(car, nullptr);
    }
    void PastTheIntro() {
        ASSERT_TRUE(RunUntil([&] { return !Hud()->AnimSkipButton->activeSelf(); }, 7.0f));
        // The objective opens shortly after the intro, not in the same frame; 0.6 seconds covers
        // that delay.
        Seconds(0.6f);
        ASSERT_TRUE(Hud()->ObjectivePanel->activeSelf());
        EXPECT_EQ(Hud()->ObjectiveText->text, settings->LevelStartInst);
        Hud()->ObjectivePanelOkPressed();
    }
    // The particle reference may be unset, so it is tested first. Looking at the whole hierarchy
    // makes a switched-off parent count as no smoke.
    bool Smoking() { return script->SmokeParticles && script->SmokeParticles->activeInHierarchy(); }
    // What the garage's trigger does when the bus rolls in.
    void DriveIntoTheGarage() {
        // The event is fired without moving the bus, so any later change of the bus's place comes
        // from the level script.
        GameObject* trigger = Level()->transform().Find("Garage/GarageTrigger");
        ASSERT_NE(trigger, nullptr);
        trigger->GetComponent<game::TriggerControl>()->FireEvent();
    }

    game::LevelCareer08* script = nullptr;
    game::LevelGenericSettings* settings = nullptr;
    packages::VehicleController* car = nullptr;
};

TEST_F(LevelCareer08Test, TheFaultyEngineIsTunedAtTheGarageBeforeThePickUp) {
    Frames(1);
    // The bus's own top speed, kept for the repair.
    const float ownTopSpeed = script->currentVehicleMaxSpeed;
    // The bus's own speed has to be the higher one, or the later return to it could not be told
    // from the faulty state.
    EXPECT_GT(ownTopSpeed, script->MaxFaultySpeed);
    EXPECT_FLOAT_EQ(car->maxSpeed, script->MaxFaultySpeed);
    // The garage starts open, with its interior shown and its door hidden; the two swap once the
    // tuning is over.
    EXPECT_TRUE(Gm()->MechGarage_Interior->activeSelf());
    EXPECT_FALSE(Gm()->MechGarage_Door->activeSelf());
    EXPECT_FALSE(Stops()->PickUpTrigger->activeSelf());
    EXPECT_FALSE(Smoking());
    PastTheIntro();
    // The intro's end does not open the stop: the garage comes first.
    EXPECT_FALSE(Stops()->PickUpTrigger->activeSelf());
    EXPECT_FALSE(settings->PathToPickUp->activeSelf());
    // A null route would crash the next line, so this check stops the test first.
    ASSERT_NE(packages::RouteLine::Active(), nullptr);
    EXPECT_EQ(packages::RouteLine::Active()->gameObject(), script->PathToGarage.Get());

    // Smoke from the engine start on, past the engine starter's own puff.
    StartEngine();
    EXPECT_TRUE(Smoking());
    Seconds(3.0f);
    EXPECT_TRUE(Smoking());
    EXPECT_FALSE(Gm()->CurrentVehicle_RB->isKinematic());

    DriveIntoTheGarage();
    // A kinematic body is not moved by forces, which holds the bus still while the tuning plays.
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_TRUE(script->TuningAnim->activeSelf());
    EXPECT_FALSE(script->PathToGarage->activeSelf());
    EXPECT_FALSE(script->GarageInd->activeSelf());
    EXPECT_FALSE(Stops()->PickUpTrigger->activeSelf());
    // The stop, path, speed and garage are read after tuned turns true, because they change at the
    // end of the tuning and not on entry.
    ASSERT_TRUE(RunUntil([&] { return script->tuned(); }, 6.0f));
    EXPECT_FALSE(script->TuningAnim->activeSelf());
    EXPECT_FLOAT_EQ(car->maxSpeed, ownTopSpeed);
    EXPECT_FALSE(Smoking());
    EXPECT_FALSE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_TRUE(Stops()->PickUpTrigger->activeSelf());
    EXPECT_TRUE(settings->PathToPickUp->activeSelf());
    EXPECT_TRUE(Gm()->MechGarage_Door->activeSelf());
    EXPECT_FALSE(Gm()->MechGarage_Interior->activeSelf());
    const engine::Vector3 after = script->VehiclePosAfterTuning->transform().position();
    // The bus never drove here, so being within 0.5 of the marker shows that the script placed it
    // there.
    EXPECT_LT(engine::Vector3::Distance(Gm()->CurrentVehicle->transform().position(), after), 0.5f);
    // This objective has the same short delay as the first one.
    Seconds(0.6f);
    EXPECT_EQ(Hud()->ObjectiveText->text, script->OnTuningCompleteInst);
    Hud()->ObjectivePanelOkPressed();

    // Back in the garage by mistake: nothing happens again.
    DriveIntoTheGarage();
    EXPECT_FALSE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_FALSE(script->TuningAnim->activeSelf());

    // The two events stand for the ends of the passenger cut-scenes: the first turns the path to
    // the drop, the second completes the level.
    Stops()->OnPickAnimCompleteEvent.Invoke();
    EXPECT_TRUE(settings->PathToDrop->activeSelf());
    Stops()->OnDropAnimCompleteEvent.Invoke();
    EXPECT_TRUE(Hud()->CompletePanel->activeSelf());
    EXPECT_EQ(Hud()->LvlCompText->text, settings->LevelCompleteInst);
}

// Achievement 8 is earned by every completion, a replay's too.
TEST_F(LevelCareer08Test, CompletingSetsAchievementEightAlsoOnAReplay) {
    const std::string key = StaticVariables::Key(StaticVariables::AchievementPrefs, 8);
    EXPECT_EQ(engine::Prefs::GetInt(key), 0);
    Frames(1);
    // The drop's end completes the level by itself; neither the garage nor the pick-up has been
    // visited here.
    Stops()->OnDropAnimCompleteEvent.Invoke();
    EXPECT_TRUE(Hud()->CompletePanel->activeSelf());
    // The loop covers keys 0 to 11, so a completion that set a neighbouring achievement would show
    // up too.
    for (int a = 0; a < 12; ++a)
        EXPECT_EQ(engine::Prefs::GetInt(StaticVariables::Key(StaticVariables::AchievementPrefs, a)),
                  a == 8 ? 1 : 0)
            << "achievement " << a;
}

// Smoke only once the engine runs: an engine started after the repair runs clean.
TEST_F(LevelCareer08Test, AnEngineStartedAfterTheTuningDoesNotSmoke) {
    PastTheIntro();
    // The engine is still off here, so the tuning ends before there has been any smoke to stop.
    DriveIntoTheGarage();
    ASSERT_TRUE(RunUntil([&] { return script->tuned(); }, 6.0f));
    StartEngine();
    EXPECT_FALSE(Smoking());
    // The speed is restored even though the engine was not running during the tuning.
    EXPECT_FLOAT_EQ(car->maxSpeed, script->currentVehicleMaxSpeed);
}

// The level raises no fail of its own: the clock ends it.
TEST_F(LevelCareer08Test, FailsWhenTheTimeRunsOut) {
    EXPECT_EQ(script->Row().failReason, game::LevelRow::FailReason::None);
    // The limit is shortened before this test lets any time pass. Two seconds on the clock have to
    // bring the fail panel within the five allowed below.
    settings->Minutes = 0;
    settings->Seconds = 2;
    ASSERT_TRUE(RunUntil([&] { return Hud()->FailPanel->activeInHierarchy(); }, 5.0f));
    EXPECT_TRUE(Hud()->FailReason_OutOfTime->activeSelf());
    EXPECT_FALSE(Hud()->CompletePanel->activeSelf());
}

}  // namespace
