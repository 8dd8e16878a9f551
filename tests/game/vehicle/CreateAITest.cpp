#include "game/vehicle/CreateAI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/presentation/behaviours/DestroyFarObject.h"
#include "packages/roads/RoutePlanner.h"
#include "packages/traffic/TrafficTestSupport.h"
#include "support/TrafficWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using packages::PathNode;
using packages::Polyline;
using packages::TrafficVehicleController;

class CreateAITest : public testing_support::TrafficWorld {
protected:
    // One frame of one physics step; the count is checked after every one.
    void Step() {
        Steps(1);
        ASSERT_EQ(ai_->currentVehicles, ActiveCars()) << "at " << engine::Time::time() << " s";
    }
    void RunSeconds(float s) {
        for (int k = 0; k < static_cast<int>(s * 50); ++k) {
            Step();
            if (HasFatalFailure()) return;
        }
    }
    // Points the camera at the sky, so that it sees no road.
    void LookAway() { camera_->transform().SetLocalEulerAngles({-80, 0, 0}); }
};

TEST_F(CreateAITest, MakesThePoolOnceWhenFirstSwitchedOnAndFillsTheRoadAroundThePlayer) {
    PlacePlayer({0, 0, -260}, 90);  // on MarketStreet, looking east
    Steps(2);
    EXPECT_TRUE(spawner_->vehiclesList.empty()) << "no pool before a level switches traffic on";
    StartTraffic();
    Steps(1);
    ASSERT_EQ(spawner_->vehiclesList.size(), 8u);
    std::set<GameObject*> distinct;
    for (const auto& car : spawner_->vehiclesList) {
        ASSERT_TRUE(car);
        distinct.insert(car.Get());
        EXPECT_EQ(car->name, "AIVehicle");
        EXPECT_EQ(car->tag, "Vehicle");
    }
    EXPECT_EQ(distinct.size(), 8u);
    // The first search (the timer starts at 0) puts several cars down at
    // once, each between the two radii, and then the timer runs again.
    RunSeconds(0.5f);
    EXPECT_GE(ActiveCars(), 4);
    EXPECT_GT(spawner_->vehicleTimer, 0);
    for (TrafficVehicleController* car : Pool()) {
        if (!car->gameObject()->activeSelf()) continue;
        auto* node = car->currentNode ? car->currentNode->GetComponent<PathNode>() : nullptr;
        ASSERT_NE(node, nullptr);
        float d = Vector3::Distance(node->gameObject()->transform().position(),
                                    player_->transform().position());
        EXPECT_GT(d, spawner_->vehInstMinRadius);
        // Found by their spheres (1 m) touching the search's.
        EXPECT_LE(d, spawner_->vehicleInstantiateRaduis + 1.0f);
    }
    // Switched off and on again it keeps its pool.
    spawner_->SetEnabled(false);
    spawner_->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(spawner_->vehiclesList.size(), 8u);
}

// The player drives about the city from place to place; the traffic round
// it is checked after every physics step.
TEST_F(CreateAITest, TenMinutesOfTrafficRoundThePlayerStayOnTheRoadApartAndOutOfSight) {
    auto* city = eng().Subsystem<packages::TrafficSystem>().City("City");
    const packages::TrafficLanes& lanes = city->lanes();
    packages::RoutePlanner planner(lanes.graph());
    std::vector<std::string> slots;
    for (const auto& p : lanes.graph().places())
        for (const auto& slot : p.slots)
            if (slot.reach.kind != packages::LaneJoin::Kind::None && p.kind != "carpark")
                slots.push_back(p.name + "/" + slot.name);
    ASSERT_GT(slots.size(), 20u);
    std::string from = "BusTerminal";
    packages::Route route;
    float along = 0;
    int legs = 0;
    auto nextRoute = [&] {
        for (int tries = 0; tries < 20; ++tries) {
            std::string to = slots[(static_cast<size_t>(legs) * 7919 + tries * 31) % slots.size()];
            route = planner.Between(from, to);
            if (route.found && route.length > 300) {
                from = to;
                ++legs;
                along = 0;
                return;
            }
        }
        FAIL() << "no route from " << from;
    };
    nextRoute();
    auto movePlayer = [&](float dt) {
        along += 11.0f * dt;  // about 40 km/h
        if (along > route.length) nextRoute();
        Vector3 p = route.line.PointAt(along);
        Vector3 d = route.line.DirectionAt(along);
        PlacePlayer(p, Polyline::YawOf(d));
    };
    movePlayer(0);
    StartTraffic();

    std::vector<TrafficVehicleController*> pool;
    std::vector<bool> wasActive;
    int placed = 0, cleared = 0, mostAtOnce = 0, steps = 0;
    float worstOffLane = 0, driven = 0;
    std::set<int> junctionsUsed;
    std::set<size_t> used;
    for (int k = 0; k < 10 * 60 * 50; ++k) {
        movePlayer(0.02f);
        if (HasFatalFailure()) return;
        Steps(1);
        ++steps;
        if (pool.empty()) {
            pool = Pool();
            ASSERT_EQ(pool.size(), 8u);
            wasActive.assign(pool.size(), false);
        }
        // The live count is the number of cars on the road.
        ASSERT_EQ(ai_->currentVehicles, ActiveCars()) << "after " << k << " steps";
        mostAtOnce = std::max(mostAtOnce, ActiveCars());
        for (size_t i = 0; i < pool.size(); ++i) {
            TrafficVehicleController* car = pool[i];
            GameObject* o = car->gameObject();
            bool active = o->activeSelf();
            if (active && !wasActive[i]) {
                ++placed;
                used.insert(i);
                // It was put down where the player's camera does not see it.
                ASSERT_FALSE(OnScreen(*o, car->halfLength(), car->halfWidth()))
                    << o->Path() << " appeared in view after " << k << " steps";
            }
            if (!active && wasActive[i]) ++cleared;
            wasActive[i] = active;
            if (!active) continue;
            driven += car->speed() * 0.02f;
            // On a lane (within the lane's width of its centre line) or a connector.
            int e = car->edge();
            if (e < 0) {
                // Just put down: it moves onto its lane's centre line in its first step.
                ASSERT_TRUE(car->hasLaneStart()) << o->Path() << " is on no lane after " << k;
                ASSERT_LT(
                    Polyline::FlatDistance(o->transform().position(), car->laneStartPosition()),
                    3.5f);
                continue;
            }
            ASSERT_TRUE(lanes.IsTraffic(e));
            float off = lanes.edge(e).line.Project(o->transform().position()).distance;
            if (lanes.IsConnector(e)) {
                junctionsUsed.insert(lanes.edge(e).junction);
                ASSERT_LT(off, 0.5f) << lanes.graph().Describe(e);
            } else {
                float width = lanes.graph()
                                  .roads()
                                  .roads()[static_cast<size_t>(lanes.edge(e).road)]
                                  .laneWidth;
                ASSERT_LT(off, width) << lanes.graph().Describe(e);
            }
            worstOffLane = std::max(worstOffLane, off);
            EXPECT_GT(o->transform().up().y, 0.999f);
            // No two cars' boxes meet.
            for (size_t j = i + 1; j < pool.size(); ++j) {
                if (!pool[j]->gameObject()->activeSelf()) continue;
                ASSERT_FALSE(traffic_test::Touch(car, pool[j]))
                    << o->name << " " << i << " and " << j << " touch after " << k << " steps";
            }
        }
    }
    // Cars came and went all the while; the road was busy.
    EXPECT_GE(placed, 30);
    EXPECT_GE(cleared, 22);
    EXPECT_EQ(used.size(), pool.size()) << "every car of the pool drove";
    EXPECT_EQ(mostAtOnce, 8);
    EXPECT_GT(driven, 8 * 60 * 4.0f) << "cars mostly stood still";
    EXPECT_GE(junctionsUsed.size(), 10u);
    EXPECT_LT(worstOffLane, 0.05f);
}

}  // namespace
