/*
 * Plays two tow levels on their real scenes, each with two player vehicles, and checks the
 * hook-up, the tow, the repair and the time-out. The fixture loads the level for the current table
 * row and keeps pointers to its script, settings and car. The tests then move play on by firing
 * level triggers by path and stepping time until a condition holds or a limit passes. Each test
 * gets past the intro first and hooks up next, because the later checks read state that only
 * exists while towing.
 */
#include "game/levels/VehicleTowLevel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelGenericSettings.h"
#include "game/passengers/StopController.h"
#include "game/presentation/behaviours/ActivateRandomExcluding.h"
#include "game/presentation/behaviours/TriggerControl.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/FuelController.h"
#include "game/vehicle/VehicleComponents.h"
#include "packages/roads/Autopilot.h"
#include "packages/vehicle/VehicleController.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using game::StaticVariables;

// The tow levels on their real templates, from the start through the hook-up
// and the tow to the repair and the complete panel.
struct TowRow {
    int level;  // 1-based
    const char* script;
    int checkPoints;  // shown on the HUD from the start (0: none)
    int vehicle;      // the player's model
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure output; without it a
// row would print as raw bytes.
void PrintTo(const TowRow& row, std::ostream* os) {
    *os << row.script << " vehicle " << row.vehicle;
}

// Besides the HUD count, checkPoints picks the path of the finish trigger in the first test, so
// the 0 and 3 rows cover both level layouts.
const TowRow kTowRows[] = {
    {23, "LevelCareer23", 0, 0},
    {23, "LevelCareer23", 0, 1},
    {25, "LevelCareer25", 3, 0},
    {25, "LevelCareer25", 3, 2},
};

class VehicleTowLevelTest : public testing_support::LevelFixture,
                            public ::testing::WithParamInterface<TowRow> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use script and
    // car without checking them again.
    void SetUp() override {
        LevelFixture::SetUp();
        const TowRow& row = GetParam();
        // LoadGamePlay counts levels from 0, so row level 23 loads index 22; the name check below
        // catches a slip by one.
        LoadGamePlay(0, row.level - 1, row.vehicle);
        ASSERT_NE(Level(), nullptr);
        ASSERT_EQ(Level()->name, row.script);
        script = Script<game::VehicleTowLevel>();
        ASSERT_NE(script, nullptr);
        settings = Level()->GetComponent<game::LevelGenericSettings>();
        car = Gm()->CurrentVehicle->GetComponent<packages::VehicleController>();
        ASSERT_NE(car, nullptr);
        Frames(1);
    }
    // Fires the trigger's event directly, so no vehicle has to drive into it. The path is relative
    // to the level's root, and a path that isn't found ends only this helper, not the calling
    // test.
    void Fire(const char* path) {
        GameObject* trigger = Level()->transform().Find(path);
        ASSERT_NE(trigger, nullptr) << path;
        trigger->GetComponent<game::TriggerControl>()->FireEvent();
    }
    // Waits up to 7 s for the intro's skip button to go, then dismisses the objective panel and
    // starts the engine.
    void PastTheIntro() {
        ASSERT_TRUE(RunUntil([&] { return !Hud()->AnimSkipButton->activeSelf(); }, 7.0f));
        Seconds(0.6f);
        Hud()->ObjectivePanelOkPressed();
        StartEngine();
    }
    // Hitched: the hook-up cut-scene and the re-assembly after it.
    void HookUp() {
        // Towing alone is not enough to wait for: a kinematic body ignores forces, so the bus
        // can't pull anything until that flag is cleared too.
        Fire("TowSite/TowTrigger");
        ASSERT_TRUE(RunUntil(
            [&] { return script->towing() && !Gm()->CurrentVehicle_RB->isKinematic(); }, 8.0f));
    }
    // Returns the one active direct child, or null when none is active. A second active child
    // records a failure, and the last one found is returned.
    GameObject* Shown(const engine::Ref<GameObject>& parent) {
        GameObject* found = nullptr;
        for (int k = 0; k < parent->transform().childCount(); ++k)
            if (GameObject* c = parent->transform().GetChild(k); c->activeSelf()) {
                EXPECT_EQ(found, nullptr) << "two models shown under " << parent->name;
                found = c;
            }
        return found;
    }

    game::VehicleTowLevel* script = nullptr;
    game::LevelGenericSettings* settings = nullptr;
    packages::VehicleController* car = nullptr;
};

TEST_P(VehicleTowLevelTest, HitchesTowsAndRepairsTheBrokenDownVehicle) {
    const TowRow& row = GetParam();
    GameObject* towed = Gm()->TowedVehicle.Get();
    ASSERT_NE(towed, nullptr);
    // At the start: hitched out of sight, no stops, no reset, the garage open.
    EXPECT_EQ(towed->transform().parent(), Gm()->CurrentVehicle.Get());
    EXPECT_FALSE(towed->activeSelf());
    auto* joint = towed->GetComponent<engine::ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    // The joint sits on the towed vehicle and connects to the bus, so anchor is in the towed
    // body's space and connectedAnchor in the bus's. The bus's own components supply both offsets.
    EXPECT_EQ(joint->connectedBody.Get(), Gm()->CurrentVehicle_RB.Get());
    auto* parts = Gm()->CurrentVehicle->GetComponent<game::VehicleComponents>();
    EXPECT_FLOAT_EQ(joint->connectedAnchor.z, parts->TowAnchor_Z);
    EXPECT_FLOAT_EQ(joint->anchor.y, parts->TowAnchor_Y);
    EXPECT_FALSE(Stops()->PickUpStop->activeSelf());
    EXPECT_FALSE(Stops()->DropStop->activeSelf());
    EXPECT_FALSE(Hud()->ResetButton->activeSelf());
    EXPECT_TRUE(Gm()->MechGarage_Interior->activeSelf());
    EXPECT_FALSE(Gm()->MechGarage_Door->activeSelf());
    if (row.checkPoints > 0) {
        EXPECT_EQ(StaticVariables::totalCheckPoints, row.checkPoints);
    }
    EXPECT_EQ(Hud()->CheckPointPanel->activeSelf(), row.checkPoints > 0);
    // Kept for the whole test: the towed mesh and the repaired model must both be the child at
    // this index. The draw excludes the player's model, so with vehicle 2 it can't be 2.
    const int drawn = script->RandomEx->rand;
    EXPECT_NE(drawn, row.vehicle);

    PastTheIntro();
    EXPECT_TRUE(settings->PathToPickUp->activeSelf());
    // The indicator is optional, so it is checked only on levels that have one.
    if (script->AfterPickUpCheckPoinInd) {
        EXPECT_FALSE(script->AfterPickUpCheckPoinInd->activeSelf());
    }
    // Read before the hook-up, which lowers it to half plus SpeedFactor; a top speed of 80 with a
    // factor of 5 would become 45.
    const float ownTop = car->maxSpeed;
    game::FuelController* fuel = game::ReferenceManager::Instance()->FuelController.Get();
    // Lowered first so that the refill at the hook-up shows; a tank already full would pass
    // without one.
    fuel->SetFuelValueTo(20);

    // The hook-up: the bus is hidden while the cut-scene runs.
    Fire("TowSite/TowTrigger");
    // No frame has run since the trigger fired, so the swap to the cut-scene has to happen inside
    // the event itself.
    EXPECT_FALSE(Gm()->CurrentVehicle->activeSelf());
    EXPECT_TRUE(script->VehicleTowAnim->activeSelf());
    // The same wait as in HookUp, written out here because the checks above must run between the
    // trigger and its end.
    ASSERT_TRUE(RunUntil(
        [&] { return script->towing() && !Gm()->CurrentVehicle_RB->isKinematic(); }, 8.0f));
    EXPECT_TRUE(Gm()->CurrentVehicle->activeSelf());
    EXPECT_FALSE(script->FaultedVehicle->activeSelf());
    EXPECT_TRUE(towed->activeSelf());
    EXPECT_EQ(towed->transform().parent(), nullptr);
    // The same model as the broken-down one, never the player's.
    EXPECT_EQ(script->currentTowVehicleIndex, drawn);
    GameObject* model = Shown(Gm()->TowedVehicleMeshParent);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model, Gm()->TowedVehicleMeshParent->transform().GetChild(drawn));
    EXPECT_FLOAT_EQ(car->maxSpeed, ownTop * 0.5f + script->SpeedFactor);
    EXPECT_FLOAT_EQ(fuel->currentFuelValue, fuel->totalFuelCapacity);
    for (auto& trigger : Gm()->AllFuelFillTriggers) EXPECT_FALSE(trigger->activeSelf());
    EXPECT_FALSE(settings->PathToPickUp->activeSelf());
    EXPECT_TRUE(settings->PathToDrop->activeSelf());
    if (script->AfterPickUpCheckPoinInd) {
        EXPECT_TRUE(script->AfterPickUpCheckPoinInd->activeSelf());
    }
    Seconds(0.6f);
    EXPECT_EQ(Hud()->ObjectiveText->text, settings->OnPickUpCompleteInst);
    Hud()->ObjectivePanelOkPressed();
    // Hitched behind: the towed body's hitch on the bus's tow point.
    Seconds(1.0f);
    auto* joint2 = towed->GetComponent<engine::ConfigurableJoint>();
    EXPECT_TRUE(joint2->IsActive());
    // The two anchors are in different local spaces, so both are turned into world points before
    // they are compared. The 0.3 leaves room for some give in the joint.
    const engine::Vector3 hitch = towed->transform().TransformPoint(joint2->anchor);
    const engine::Vector3 point =
        Gm()->CurrentVehicle->transform().TransformPoint(joint2->connectedAnchor);
    EXPECT_LT(engine::Vector3::Distance(hitch, point), 0.3f);
    // It follows the bus: the autopilot sets off for the garage and pulls it
    // along, still hitched.
    const engine::Vector3 from = towed->transform().position();
    auto* pilot = Gm()->CurrentVehicle->AddComponent<packages::Autopilot>();
    ASSERT_TRUE(pilot->DriveTo("MechanicsYard/front")) << pilot->reason();
    Seconds(6.0f);
    pilot->Cancel();
    // Distance covered shows that the towed vehicle moved, and the check after it that it moved
    // while attached; neither proves the tow alone.
    EXPECT_GT(engine::Vector3::Distance(towed->transform().position(), from), 10.0f);
    EXPECT_LT(engine::Vector3::Distance(
                  towed->transform().TransformPoint(joint2->anchor),
                  Gm()->CurrentVehicle->transform().TransformPoint(joint2->connectedAnchor)),
              0.3f);

    // The finish: the same model, repaired, then the panel.
    Fire(row.checkPoints > 0 ? "CheckPoints/Finish/Trigger" : "Finish/Trigger");
    // Also read without a frame in between: the finish event itself must hold the bus still and
    // show the repaired model.
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    GameObject* repaired = Shown(script->TuneVehiclesParent);
    ASSERT_NE(repaired, nullptr);
    EXPECT_EQ(repaired, script->TuneVehiclesParent->transform().GetChild(drawn));
    Seconds(0.6f);
    EXPECT_TRUE(script->VehicleTuneAnim->activeSelf());
    // The panel must wait for the repair animation: it is still hidden 0.6 s in, and then has 6 s
    // to appear.
    EXPECT_FALSE(Hud()->CompletePanel->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return Hud()->CompletePanel->activeSelf(); }, 6.0f));
    EXPECT_EQ(Hud()->LvlCompText->text, settings->LevelCompleteInst);
}

// The towed wheels turn only while the bus rolls faster than 1, either way.
TEST_P(VehicleTowLevelTest, TowedWheelsTurnOnlyAboveASpeedOfOne) {
    PastTheIntro();
    HookUp();
    // With no tyres, both sides of the comparison below would be 0 and every case would pass.
    ASSERT_FALSE(script->AllAITires.empty());
    // Counts the enabled tyres, so that comparing with all or 0 also catches a change that reaches
    // only some of them.
    auto turning = [&] {
        int on = 0;
        for (auto& t : script->AllAITires) on += t->enabled() ? 1 : 0;
        return on;
    };
    const int all = static_cast<int>(script->AllAITires.size());
    struct Case {
        float speed;
        bool turns;
    };
    // Exactly 1 and -1 must not turn the wheels, while 1.2 and -3 must. The speeds go back and
    // forth across the limit, so switching off and on again is covered as well.
    for (Case c : {Case{5, true}, Case{1.0f, false}, Case{0.5f, false}, Case{-1.0f, false},
                   Case{-3, true}, Case{0, false}, Case{1.2f, true}}) {
        car->SetSpeedForTest(c.speed);
        // The script gets one frame to act on the forced speed.
        Frames(1);
        EXPECT_EQ(turning(), c.turns ? all : 0) << "at " << c.speed;
    }
    car->ClearSpeedForTest();
}

// The tow levels raise no fail of their own: the clock ends them.
TEST_P(VehicleTowLevelTest, FailsWhenTheTimeRunsOut) {
    // With no fail reason in the level's row, the failure below has to come from the timer.
    EXPECT_EQ(script->Row().failReason, game::LevelRow::FailReason::None);
    PastTheIntro();
    HookUp();
    Hud()->ObjectivePanelOkPressed();
    // The level's own limit and the running HUD timer are both set to 2 s so that they agree; the
    // 5 s wait leaves room for the panel.
    settings->Minutes = 0;
    settings->Seconds = 2;
    Hud()->SetAndStartTimer(0, 2);
    // activeInHierarchy also needs every parent to be active, so the panel must really be on
    // display.
    ASSERT_TRUE(RunUntil([&] { return Hud()->FailPanel->activeInHierarchy(); }, 5.0f));
    EXPECT_TRUE(Hud()->FailReason_OutOfTime->activeSelf());
    EXPECT_FALSE(Hud()->CompletePanel->activeSelf());
}

// Each test runs once per row. The vehicle is part of the name, as in LevelCareer23_vehicle0,
// because GoogleTest needs unique names and each script appears twice.
INSTANTIATE_TEST_SUITE_P(TowLevels, VehicleTowLevelTest, ::testing::ValuesIn(kTowRows),
                         [](const auto& p) {
                             return std::string(p.param.script) + "_vehicle" +
                                    std::to_string(p.param.vehicle);
                         });

}  // namespace
