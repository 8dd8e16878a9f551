/*
 * Plays Career level 21 from its loaded template and checks the bus, the chaser and the HUD
 * together. The tests move the level on by calling the chaser's hit handler or raising the stop
 * controller's drop event, so the bus never has to be steered. Results are read from the counters
 * in StaticVariables and from the HUD's panels. Order matters: a hit costs health once the
 * objective's OK button has been pressed, so the tests that need damage go through
 * ReadTheObjective first.
 */
#include "game/levels/LevelCareer21.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/ActivateInVehiclePassengers.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/EnemyTrafficCarScript.h"
#include "game/vehicle/VehicleTrigger.h"
#include "packages/roads/RouteFlyover.h"
#include "packages/roads/RouteLine.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using SV = game::StaticVariables;

// Career level 21 on its template: the loaded bus, the chasing car and the
// health it rams away.
class LevelCareer21Test : public testing_support::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Levels are counted from zero here, so index 20 loads level 21.
        LoadGamePlay(0, 20);
        ASSERT_NE(Race(), nullptr);
    }
    game::LevelCareer21* Race() { return Script<game::LevelCareer21>(); }
    static bool Shown(const engine::Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    game::EnemyTrafficCarScript* Chaser() {
        return Level()
            ->transform()
            .Find("GangsterBike/Chaser")
            ->GetComponent<game::EnemyTrafficCarScript>();
    }
    // Through the intro (it cannot be skipped) to the objective, read with its OK button.
    void ReadTheObjective() {
        // A failed ASSERT leaves only this helper, not the test that called it, so after a timeout
        // the caller still runs on to its own checks.
        ASSERT_TRUE(RunUntil([&] { return Shown(Hud()->ObjectivePanel); }, 8.0f));
        Seconds(0.6f);
        Hud()->ObjectivePanelOKBtn->GetComponent<engine::Button>()->Press();
        Frames(1);
    }
    // Gives the first text that is not blank, or an empty string when there is none, so comparing
    // the result with a phrase fails on a wordless panel.
    std::string Text(const engine::Ref<GameObject>& o) {
        for (engine::Text* t : o->GetComponentsInChildren<engine::Text>())
            if (!t->text.empty()) return t->text;
        return {};
    }
};

TEST_F(LevelCareer21Test, StartsLoadedAndRunningAndTheChaserSetsOffAfterTheIntro) {
    Frames(2);
    // Health counts down from 10, and the HUD shows the share that is left: 10 reads as 100 %, 9
    // as 90 %.
    EXPECT_EQ(SV::CurrentHits, 10);
    EXPECT_TRUE(Shown(Hud()->DamagePanel));
    EXPECT_EQ(Hud()->DamageTxt->text, "100 %");
    EXPECT_TRUE(SV::isEngineStarted);
    EXPECT_FALSE(Shown(Hud()->EngineButton));
    EXPECT_FALSE(Shown(Hud()->AnimSkipButton));
    // No pick-up: the way leads to the drop, whose trigger is on.
    EXPECT_FALSE(Shown(Stops()->PickUpStop));
    EXPECT_TRUE(Shown(Stops()->DropTrigger));
    ASSERT_NE(packages::RouteLine::Active(), nullptr);
    EXPECT_EQ(packages::RouteLine::Active()->place, "RingWest");
    // With nobody to pick up, the intro flies to the drop.
    GameObject* flight = Level()->transform().Find("LevelStartAnim/IntroCam");
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->GetComponent<packages::RouteFlyover>()->place, "RingWest");
    auto* seated =
        Gm()->CurrentVehicle->GetComponentInChildren<game::ActivateInVehiclePassengers>(true);
    ASSERT_NE(seated, nullptr);
    EXPECT_EQ(seated->ActivePassengers.size(), 3u);
    EXPECT_FALSE(
        Gm()->CurrentVehicle->GetComponentInChildren<game::VehicleTrigger>(true)->enabled());
    // Held through the intro, handed over at its end, when the chaser sets off.
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_FALSE(Shown(Race()->GangsterBike));
    ASSERT_TRUE(RunUntil([&] { return Shown(Hud()->ObjectivePanel); }, 8.0f));
    EXPECT_FALSE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_TRUE(Shown(Race()->GangsterBike));
}

TEST_F(LevelCareer21Test, RamsCostHealthOnlyOnceTheObjectiveIsRead) {
    // While the objective is being read, a ram costs nothing.
    ASSERT_TRUE(RunUntil([&] { return Shown(Hud()->ObjectivePanel); }, 8.0f));
    // The same call is made again after the OK press. Only the reading of the objective lies
    // between the two, so it must account for the different results, 10 and then 9.
    Chaser()->TriggerWaitAfterHit();
    EXPECT_EQ(SV::CurrentHits, 10);
    ReadTheObjective();
    EXPECT_TRUE(SV::AllowHitDamage);
    Chaser()->TriggerWaitAfterHit();
    EXPECT_EQ(SV::CurrentHits, 9);
    EXPECT_EQ(Hud()->DamageTxt->text, "90 %");
}

TEST_F(LevelCareer21Test, TheRamThatTakesTheLastHealthFailsWithVehicleDamaged) {
    Frames(2);
    ReadTheObjective();
    // Nine calls with no frame between them must each count: 10 - 9 = 1. A pause between hits
    // enforced inside the handler would break this.
    for (int i = 0; i < 9; ++i) Chaser()->TriggerWaitAfterHit();
    EXPECT_EQ(SV::CurrentHits, 1);
    // Lets time pass with one point left, to catch a fail panel raised one ram too early.
    Seconds(3.0f);
    EXPECT_FALSE(Shown(Hud()->FailPanel));
    Chaser()->TriggerWaitAfterHit();
    EXPECT_EQ(SV::CurrentHits, 0);
    ASSERT_TRUE(RunUntil([&] { return Shown(Hud()->FailPanel); }, 9.0f));
    EXPECT_TRUE(Shown(Hud()->FailReason_VehicleDamaged));
    EXPECT_EQ(Text(Hud()->FailReason_VehicleDamaged), "The bus is wrecked");
    EXPECT_FALSE(Shown(Hud()->CompletePanel));
}

TEST_F(LevelCareer21Test, TheDropCallsTheChaseOffAndCelebrates) {
    Frames(2);
    ReadTheObjective();
    // The level answers within the Invoke: the bike is gone and the bus held before another frame
    // runs. Only the complete panel has to be waited for.
    Stops()->OnDropAnimCompleteEvent.Invoke();
    EXPECT_FALSE(Shown(Race()->GangsterBike));
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    ASSERT_TRUE(RunUntil([&] { return Shown(Hud()->CompletePanel); }, 8.0f));
    EXPECT_FALSE(Shown(Hud()->FailPanel));
}

}  // namespace
