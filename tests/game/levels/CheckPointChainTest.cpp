/*
 * Plays two check-point levels by placing the vehicle on one gate after another and watching the
 * markers, the route lines, the stop triggers and the counters shared through StaticVariables. One
 * test takes each gate in order and completes the level; the other skips the first gate after the
 * pick-up and fails at the drop. The order of calls matters: Begin, the gates before the pick-up,
 * PickUp, the gates after it, then the drop event.
 */
#include "game/levels/CheckPointChain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelGenericSettings.h"
#include "game/levels/LevelScript.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "packages/roads/PlaceAnchor.h"
#include "packages/roads/RouteLine.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using game::StaticVariables;

// The check-point levels on their real templates and in the real city.
struct Row {
    int level;  // 1-based
    const char* script;
    // Compared as exact text with the place fields of markers and route lines, and index by index
    // with the children of each chain. The skipping test drives into index 1 after the pick-up, so
    // afterPickUp needs at least two entries.
    std::vector<std::string> beforePickUp, afterPickUp;  // their places, in order
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.script;
}

const Row kRows[] = {
    {24,
     "LevelCareer24",
     {},
     {"CheckStationNorth/gate", "CheckRingNorth/gate", "CheckKingsNorth/gate"}},
    {29,
     "LevelCareer29",
     {"CheckKingsSouth/gate", "CheckHighEast/gate"},
     {"CheckMarketEast/gate", "CheckMarketWest/gate"}},
};

class CheckPointChainTest : public testing_support::LevelFixture,
                            public ::testing::WithParamInterface<Row> {
protected:
    game::LevelGenericSettings* Settings() {
        return Level()->GetComponent<game::LevelGenericSettings>();
    }
    GameObject* Chain(const char* name) { return Level()->transform().Find(name); }
    GameObject* Marker(const char* chain, int i) { return Chain(chain)->transform().GetChild(i); }
    // The place stored on the route line tells where the path leads now, so reading it before and
    // after a gate shows whether the chain moved it on.
    std::string PathPlace(const engine::Ref<GameObject>& path) {
        return path->GetComponent<packages::RouteLine>()->place;
    }
    // Puts the vehicle on the check point's gate, as driving into it does.
    void DriveInto(GameObject* marker) {
        Gm()->SetVehiclePosition(marker);
        // The vehicle is set down rather than driven, so some frames must pass for the contact to
        // be noticed and the chain to react before the caller reads any state.
        Frames(3);
    }
    // The intro skipped, the objective read and the engine started.
    void Begin(const Row& row) {
        PlayCareerLevel(row.level);
        ASSERT_EQ(Level()->name, row.script);
        ASSERT_FALSE(Gm()->CurrentVehicle_RB->isKinematic());
    }
    // The stop controller's end of the pick-up: it opens the drop, the level holds it.
    void PickUp() {
        // Comes before the event because the level closes the trigger again in answer to it; the
        // other way round, the drop would stand open with gates still ahead.
        Stops()->DropTrigger->SetActive(true);
        Stops()->OnPickAnimCompleteEvent.Invoke();
        Frames(2);
    }
};

TEST_P(CheckPointChainTest, LeadsThroughEachCheckPointInOrderThenOpensTheStop) {
    const Row& row = GetParam();
    Begin(row);
    // Both chains count towards one total: 0 + 3 = 3 for level 24 and 2 + 2 = 4 for level 29.
    const int total = static_cast<int>(row.beforePickUp.size() + row.afterPickUp.size());
    EXPECT_EQ(StaticVariables::totalCheckPoints, total);
    EXPECT_EQ(Script()->totalCheckPoints, total);
    // Fatal, because the loops below use the row's sizes to index these children.
    ASSERT_EQ(Chain("CheckPointsToPickUp")->transform().childCount(),
              static_cast<int>(row.beforePickUp.size()));
    ASSERT_EQ(Chain("AfterPickUpCheckPoints")->transform().childCount(),
              static_cast<int>(row.afterPickUp.size()));
    EXPECT_FALSE(Stops()->DropTrigger->activeSelf());
    EXPECT_FALSE(Chain("AfterPickUpCheckPoints")->activeSelf());

    // Level 24 has no gates here, so the loop is skipped and its pick-up must already be open.
    for (size_t i = 0; i < row.beforePickUp.size(); ++i) {
        EXPECT_FALSE(Stops()->PickUpTrigger->activeSelf()) << i;
        EXPECT_EQ(PathPlace(Settings()->PathToPickUp), row.beforePickUp[i]);
        GameObject* marker = Marker("CheckPointsToPickUp", static_cast<int>(i));
        EXPECT_EQ(marker->GetComponent<packages::PlaceAnchor>()->place, row.beforePickUp[i]);
        DriveInto(marker);
        EXPECT_FALSE(marker->activeSelf());
        EXPECT_EQ(StaticVariables::currentCheckPoints, static_cast<int>(i + 1));
    }
    // The pick-up opens, and the path leads to it again.
    EXPECT_TRUE(Stops()->PickUpTrigger->activeSelf());
    // The gate places in the rows begin with "Check", so a path without that text no longer leads
    // to one of them.
    EXPECT_EQ(PathPlace(Settings()->PathToPickUp).find("Check"), std::string::npos);

    // Saved before PickUp, which turns this path towards the first gate; the last gate must bring
    // the saved place back.
    const std::string drop = PathPlace(Settings()->PathToDrop);
    PickUp();
    EXPECT_TRUE(Chain("AfterPickUpCheckPoints")->activeSelf());
    for (size_t i = 0; i < row.afterPickUp.size(); ++i) {
        EXPECT_FALSE(Stops()->DropTrigger->activeSelf()) << i;
        EXPECT_EQ(PathPlace(Settings()->PathToDrop), row.afterPickUp[i]);
        DriveInto(Marker("AfterPickUpCheckPoints", static_cast<int>(i)));
    }
    EXPECT_EQ(StaticVariables::currentCheckPoints, total);
    EXPECT_TRUE(Stops()->DropTrigger->activeSelf());
    EXPECT_EQ(PathPlace(Settings()->PathToDrop), drop);
    // The zeros are written by hand, which fits totals below ten: "03 / 03" for level 24 and "04 /
    // 04" for level 29.
    EXPECT_EQ(Hud()->CheckPointTxt->text,
              "0" + std::to_string(total) + " / 0" + std::to_string(total));

    Stops()->OnDropAnimCompleteEvent.Invoke();
    EXPECT_TRUE(Hud()->CompletePanel->activeSelf());
    EXPECT_FALSE(Hud()->FailReason_CheckPointMissed->activeSelf());
}

// A check point driven past is missed: the path goes on from the one taken
// after it, the drop opens after the last, and the drop fails the level.
TEST_P(CheckPointChainTest, ACheckPointDrivenPastIsMissedAndTheDropFails) {
    const Row& row = GetParam();
    Begin(row);
    // Takes all the early gates, so that the one skipped later is the only one missing from the
    // count.
    for (int i = 0; i < static_cast<int>(row.beforePickUp.size()); ++i)
        DriveInto(Marker("CheckPointsToPickUp", i));
    PickUp();
    auto* chain = Chain("AfterPickUpCheckPoints")->GetComponent<game::CheckPointChain>();
    EXPECT_EQ(chain->Next(), 0);
    // Past the first, straight into the second.
    DriveInto(Marker("AfterPickUpCheckPoints", 1));
    EXPECT_TRUE(Marker("AfterPickUpCheckPoints", 0)->activeSelf());
    // Next goes from 0 to 2, the index after the gate just taken, and does not return to the
    // skipped one.
    EXPECT_EQ(chain->Next(), 2);
    // Level 24 still has gate 2 to take. Level 29 has only two gates here, so its chain is already
    // finished and the loop does nothing.
    for (int i = 2; i < static_cast<int>(row.afterPickUp.size()); ++i)
        DriveInto(Marker("AfterPickUpCheckPoints", i));
    EXPECT_TRUE(Stops()->DropTrigger->activeSelf());
    // One short of the total: 2 of 3 in level 24, 3 of 4 in level 29.
    EXPECT_EQ(StaticVariables::currentCheckPoints, StaticVariables::totalCheckPoints - 1);

    Stops()->OnDropAnimCompleteEvent.Invoke();
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_FALSE(Hud()->CompletePanel->activeSelf());
    ASSERT_TRUE(Hud()->FailReason_CheckPointMissed->activeSelf());
    EXPECT_EQ(Hud()->FailReason_CheckPointMissed->GetComponent<engine::Text>()->text,
              "Checkpoint missed");
    Seconds(0.6f);
    EXPECT_TRUE(Hud()->FailPanel->activeInHierarchy());
}

// The script name becomes part of the test name, so it must be unique among the rows and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CheckPointLevels, CheckPointChainTest, ::testing::ValuesIn(kRows),
                         [](const auto& p) { return std::string(p.param.script); });

}  // namespace
