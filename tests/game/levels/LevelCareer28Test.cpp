/*
 * Runs Career level 28's race against two opponents and checks the guide line, the opponents'
 * paths and who wins. A test starts the race through the fixture, takes the player through named
 * check points, and ends it by raising a mover's path-complete event or firing the finish trigger.
 * The guide line moves on with each gate, so the tests take the gates in number order.
 */
#include "game/levels/LevelCareer28.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIController.h"
#include "game/presentation/behaviours/TriggerControl.h"
#include "game/state/StaticVariables.h"
#include "packages/movers/WaypointMover.h"
#include "packages/roads/City.h"
#include "packages/roads/RouteLine.h"
#include "support/RaceFixture.h"

namespace {

using engine::GameObject;
using game::StaticVariables;

// Career level 28 on its template: what the second opponent adds to the race.
class LevelCareer28Test : public testing_support::RaceFixture {
protected:
    void SetUp() override {
        // The qualified call goes straight to LevelFixture and passes by any SetUp that
        // RaceFixture may define.
        LevelFixture::SetUp();
        LoadGamePlay(0, 27);
        ASSERT_NE(Level(), nullptr);
        ASSERT_EQ(Level()->name, "LevelCareer28");
        ASSERT_NE(Race(), nullptr);
    }
    game::LevelCareer28* Race() { return Script<game::LevelCareer28>(); }
    packages::WaypointMover* Mover(const char* car) {
        return Find(car)->GetComponent<packages::WaypointMover>();
    }
};

TEST_F(LevelCareer28Test, BothOpponentsSetOffAtTheirOwnLapTimes) {
    StartRace();
    for (const char* car : {"Opponent_A/Taxi", "Opponent_B/Saloon"}) {
        ASSERT_TRUE(Shown(Find(car))) << car;
        EXPECT_TRUE(Mover(car)->enabled()) << car;
        // The mover's speed is held against the lap-time bounds, both ends included, so for these
        // cars it is in the unit of a lap time and not a velocity.
        EXPECT_GE(Mover(car)->speed, Race()->RaceLapTime_Min) << car;
        EXPECT_LE(Mover(car)->speed, Race()->RaceLapTime_Max) << car;
    }
}

TEST_F(LevelCareer28Test, TheWayShowsOneLegAtATimeThroughTheCheckPoints) {
    StartRace();
    // Each leg leads to the check point showing; the last to the finish.
    const char* legs[] = {"RaceGate1/grid1", "RaceGate2/grid1", "RaceGate3/grid1"};
    for (int i = 0; i < 3; ++i) {
        // Asked for again on each round, because passing a gate changes the leg. legs counts from
        // zero and the check points from one: at i = 0 the line must lead to RaceGate1, and then
        // CheckPoint1 is driven through.
        packages::RouteLine* line = packages::RouteLine::Active();
        ASSERT_NE(line, nullptr) << i;
        EXPECT_EQ(line->place, legs[i]) << i;
        // The loop below would pass on an empty list of roads, so a route is required first.
        EXPECT_TRUE(line->hasRoute()) << i;
        // The leg stays on the Ring Road, never through the town.
        for (const std::string& road : line->route().roads) EXPECT_EQ(road, "RingRoad") << i;
        DriveThrough(("CheckPoints/CheckPoint" + std::to_string(i + 1)).c_str());
    }
    packages::RouteLine* finish = packages::RouteLine::Active();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->place, "RaceFinishNorth/grid1");
}

TEST_F(LevelCareer28Test, TheOpponentsDriveRoundTheRingRoadThroughTheCheckPoints) {
    for (const char* path : {"OpponentPath_A", "OpponentPath_B"}) {
        GameObject* points = Find(path);
        ASSERT_GT(points->transform().childCount(), 2) << path;
        // Each gate's lane (the opponents' slot there) lies on the way, in order.
        int next = 1;
        // next is the gate still to be found, and a waypoint can raise it by one at most, so a
        // gate counts only after those before it. A point within 4 units of RaceGate1 takes next
        // to 2; a point near RaceGate3 at that stage is passed over. Finding the third gate makes
        // next 4, which ends the loop and is the value expected below.
        for (int i = 0; i < points->transform().childCount() && next <= 3; ++i) {
            engine::Vector3 p = points->transform().GetChild(i)->transform().position();
            packages::City::Lookup gate =
                packages::City::Instance()->Resolve("RaceGate" + std::to_string(next) + "/grid2");
            ASSERT_TRUE(gate.ok()) << gate.error;
            if (engine::Vector3::Distance(p, gate.pose.position) < 4.0f) ++next;
        }
        EXPECT_EQ(next, 4) << path;
    }
}

TEST_F(LevelCareer28Test, EitherOpponentFinishingFirstLosesTheRace) {
    StartRace();
    Mover("Opponent_B/Saloon")->onPathComplete.Invoke();
    Seconds(0.6f);
    EXPECT_TRUE(Shown(Hud()->FailReason_RaceLost));
    EXPECT_EQ(Hud()->FailReason_RaceLost->GetComponent<engine::Text>()->text, "Race lost");
    EXPECT_TRUE(Shown(Hud()->FailPanel));
}

TEST_F(LevelCareer28Test, WinningThroughAllThreeCheckPointsClearsTheRoadAndTheStart) {
    StartRace();
    EXPECT_TRUE(Shown(Race()->HappyPassengers_Start));
    DriveThrough("CheckPoints/CheckPoint1");
    DriveThrough("CheckPoints/CheckPoint2");
    // With two of the three gates passed the finish must still be closed.
    EXPECT_FALSE(Shown(Find("FinishParking")));
    DriveThrough("CheckPoints/CheckPoint3");
    EXPECT_EQ(StaticVariables::currentCheckPoints, 3);
    ASSERT_TRUE(Shown(Find("FinishParking")));
    // The finish calls only OnLevelComplete here: the win is decided there.
    Find("FinishParking/Trigger")->GetComponent<game::TriggerControl>()->FireEvent();
    EXPECT_TRUE(Race()->RaceWon);
    EXPECT_FALSE(Shown(Find("Opponent_A")));
    EXPECT_FALSE(Shown(Find("Opponent_B")));
    EXPECT_FALSE(Shown(Race()->HappyPassengers_Start));
    ASSERT_TRUE(RunUntil([&] { return Shown(Hud()->CompletePanel); }, 7.0f));
    // An opponent that reports its finish after the win must not turn it into a loss. The wait is
    // as long as in the lost race above, where the fail panel is up by then.
    Mover("Opponent_A/Taxi")->onPathComplete.Invoke();
    Seconds(0.6f);
    EXPECT_FALSE(Shown(Hud()->FailPanel));
}

}  // namespace
