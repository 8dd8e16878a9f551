/*
 * Plays the check-post police levels by putting cones into the bus and following the hit count in
 * StaticVariables up to the row's allowance. Reaching it must stop the bus, start the fail
 * cut-scene and then name the police as the reason; staying one below must leave the level
 * running. A derived fixture reuses the same start for the levels with check points, drives
 * through the gates without the inspection and expects the drop to fail on the count.
 */
#include "game/levels/CheckPostPoliceLevel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/StopController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/VehicleComponents.h"
#include "game/vehicle/VehicleTrigger.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using game::StaticVariables;

// The check-post police levels on their real templates.
struct Row {
    int level;  // 1-based
    const char* script;
    int hitsAllowed;
    // Whether the hit counter panel already shows one frame after loading, before any cone is
    // touched.
    bool counterFromTheStart;
    int checkPoints;  // the level's total: its gates and the inspection
    bool traffic;     // the traffic runs from the start
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.script;
}

const Row kRows[] = {
    {17, "LevelCareer17", 3, true, 0, false},
    {22, "LevelCareer22", 3, false, 3, false},
    {26, "LevelCareer26", 3, false, 3, true},
    {27, "LevelCareer27", 3, true, 3, false},
};

class CheckPostPoliceLevelTest : public testing_support::LevelFixture,
                                 public ::testing::WithParamInterface<Row> {
protected:
    game::CheckPostPoliceLevel* Police() { return Script<game::CheckPostPoliceLevel>(); }
    GameObject* Bus() { return Gm()->CurrentVehicle.Get(); }
    // One of the post's own cones, put inside the front of the body: they touch in the next step.
    void Hit(GameObject* cone) {
        // The offset is in the bus's own space, 1.9 up and 4.5 forward, so the cone lands in the
        // front of the body wherever the bus stands and whichever way it faces.
        cone->transform().SetPosition(Bus()->transform().TransformPoint({0, 1.9f, 4.5f}));
        // Clears any speed the cone still has, so that it does not leave the spot before the
        // contact is registered.
        if (auto* body = cone->GetComponent<engine::Rigidbody>()) body->SetVelocity({0, 0, 0});
        Frames(2);
    }
    // The tests ask for numbers 1 up to hitsAllowed, so the template needs at least that many
    // cones, numbered from 1.
    GameObject* Cone(int i) {
        return Level()->transform().Find("CheckPost/Cone" + std::to_string(i));
    }
    void Begin(const Row& row) {
        PlayCareerLevel(row.level);
        ASSERT_EQ(Level()->name, row.script);
        ASSERT_FALSE(Gm()->CurrentVehicle_RB->isKinematic());
    }
};

TEST_P(CheckPostPoliceLevelTest, SetsTheAllowanceAndPutsThePoliceOnTheVehicle) {
    const Row& row = GetParam();
    // The row counts levels from 1 and the loader from 0, so level 17 is loaded as 16.
    LoadGamePlay(0, row.level - 1);
    Frames(1);
    ASSERT_NE(Police(), nullptr);
    EXPECT_EQ(Police()->TypeName(), row.script);
    EXPECT_EQ(StaticVariables::TotalHitsAllowed, row.hitsAllowed);
    EXPECT_TRUE(Bus()->GetComponent<game::VehicleTrigger>()->IsPoliceManTriggerd);
    EXPECT_NE(Police()->LevelFailAnimCamContoller.Get(), nullptr);
    EXPECT_EQ(Hud()->HitCounterPanel->activeSelf(), row.counterFromTheStart);
    if (row.counterFromTheStart) {
        EXPECT_EQ(Hud()->HitCounterTxt->text, "00 / 0" + std::to_string(row.hitsAllowed));
    }
    // An empty list would let the guard loops here and in the other tests pass without checking
    // anything.
    ASSERT_FALSE(Police()->CheckPostGuards.empty());
    for (auto& guard : Police()->CheckPostGuards) EXPECT_TRUE(guard->activeSelf());
    EXPECT_EQ(game::ReferenceManager::Instance()->CreateAI->enabled(), row.traffic);
}

// The hit that reaches the allowance: the police stop the bus, the guards
// leave as the fail cut-scene starts, and the panel names the police.
TEST_P(CheckPostPoliceLevelTest, HittingTheConesUpToTheLimitEndsInThePoliceAlert) {
    const Row& row = GetParam();
    Begin(row);
    auto* parts = Bus()->GetComponent<game::VehicleComponents>();
    ASSERT_NE(parts, nullptr);
    // Stops one short of the allowance: with 3 allowed, cones 1 and 2 are hit here and cone 3 is
    // left for the deciding hit.
    for (int i = 1; i < row.hitsAllowed; ++i) {
        Hit(Cone(i));
        EXPECT_EQ(StaticVariables::CurrentHits, i);
        Seconds(1.1f);  // hits within a second of the last count once
    }
    EXPECT_FALSE(Gm()->LevelFailAnim->activeSelf());
    Hit(Cone(row.hitsAllowed));
    EXPECT_EQ(StaticVariables::CurrentHits, row.hitsAllowed);
    // The bus is already held two frames after the last hit, while the cut-scene may take up to
    // 2.5 seconds to start.
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    ASSERT_TRUE(RunUntil([&] { return Gm()->LevelFailAnim->activeSelf(); }, 2.5f));
    EXPECT_TRUE(parts->PoliceAlertObject->activeSelf());
    for (auto& guard : Police()->CheckPostGuards) EXPECT_FALSE(guard->activeSelf());
    // The reason has to wait while the cut-scene plays; the next step gives it up to 6 seconds to
    // appear.
    EXPECT_FALSE(Hud()->FailReason_PoliceAlert->activeSelf());

    ASSERT_TRUE(RunUntil([&] { return Hud()->FailReason_PoliceAlert->activeSelf(); }, 6.0f));
    EXPECT_EQ(Hud()->FailReason_PoliceAlert->GetComponent<engine::Text>()->text,
              "Stopped by the police");
    EXPECT_FALSE(Hud()->FailReason_HurdleHit->activeSelf());
    EXPECT_FALSE(Hud()->CompletePanel->activeSelf());
    Seconds(0.6f);
    EXPECT_TRUE(Hud()->FailPanel->activeInHierarchy());
}

TEST_P(CheckPostPoliceLevelTest, HitsBelowTheLimitLeaveTheLevelRunning) {
    const Row& row = GetParam();
    Begin(row);
    for (int i = 1; i < row.hitsAllowed; ++i) {
        Hit(Cone(i));
        Seconds(1.1f);
    }
    // Longer than the 2.5 seconds the limit test allows for the cut-scene to start, so a fail that
    // was merely delayed would show up here.
    Seconds(3.0f);
    EXPECT_EQ(StaticVariables::CurrentHits, row.hitsAllowed - 1);
    EXPECT_FALSE(Gm()->LevelFailAnim->activeSelf());
    EXPECT_FALSE(Hud()->FailPanel->activeInHierarchy());
    for (auto& guard : Police()->CheckPostGuards) EXPECT_TRUE(guard->activeSelf());
}

// The gates driven through but the inspection missed: the drop fails on the count.
class CheckPostCheckPointLevelTest : public CheckPostPoliceLevelTest {
protected:
    // Stands the vehicle in each gate of one row in turn.
    void DriveThroughTheGates(const char* row) {
        GameObject* gates = Level()->transform().Find(row);
        ASSERT_NE(gates, nullptr) << row;
        for (int i = 0; i < gates->transform().childCount(); ++i) {
            Gm()->SetVehiclePosition(gates->transform().GetChild(i));
            Frames(3);
        }
    }
};

TEST_P(CheckPostCheckPointLevelTest, ADropWithoutTheInspectionFailsAsCheckPointMissed) {
    const Row& row = GetParam();
    Begin(row);
    EXPECT_EQ(StaticVariables::totalCheckPoints, row.checkPoints);
    DriveThroughTheGates("CheckPointsToPickUp");
    // Opened by hand before the event, as the end of a pick-up would leave it, so the level's
    // answer to the event has the last word on the trigger.
    Stops()->DropTrigger->SetActive(true);
    Stops()->OnPickAnimCompleteEvent.Invoke();
    Frames(2);
    DriveThroughTheGates("AfterPickUpCheckPoints");
    // The gates of both rows make up all but one of the total, 2 of 3; the inspection is the one
    // left out.
    EXPECT_EQ(StaticVariables::currentCheckPoints, row.checkPoints - 1);
    // The missing inspection does not keep the drop closed; the count is held against the player
    // only when the drop completes.
    EXPECT_TRUE(Stops()->DropTrigger->activeSelf());
    Stops()->OnDropAnimCompleteEvent.Invoke();
    ASSERT_TRUE(Hud()->FailReason_CheckPointMissed->activeSelf());
    EXPECT_EQ(Hud()->FailReason_CheckPointMissed->GetComponent<engine::Text>()->text,
              "Checkpoint missed");
    EXPECT_FALSE(Hud()->FailReason_PoliceAlert->activeSelf());
    EXPECT_FALSE(Hud()->CompletePanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(PoliceLevels, CheckPostPoliceLevelTest, ::testing::ValuesIn(kRows),
                         [](const auto& p) { return std::string(p.param.script); });
// Leaves out kRows[0], level 17, whose check-point total is 0. The rows are picked by index, so
// reordering kRows changes which levels run here.
INSTANTIATE_TEST_SUITE_P(PoliceLevelsWithCheckPoints, CheckPostCheckPointLevelTest,
                         ::testing::Values(kRows[1], kRows[2], kRows[3]),
                         [](const auto& p) { return std::string(p.param.script); });

}  // namespace
