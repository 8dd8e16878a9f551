#include "game/vehicle/CreateAI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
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
    // Traffic on (the pool made) with nothing placed yet: the first search
    // is held off by the timer.
    void PoolOnly() {
        LookAway();
        spawner_->vehicleTimer = 1000;
        StartTraffic();
        Steps(1);
        ASSERT_EQ(spawner_->vehiclesList.size(), 8u);
    }
    // Every `every`-th node of `road`, starting at `first`.
    std::vector<GameObject*> Spread(const std::string& road, size_t first, size_t every) {
        std::vector<GameObject*> out;
        auto nodes = NodesOf(road);
        for (size_t i = first; i < nodes.size(); i += every) out.push_back(nodes[i]->gameObject());
        return out;
    }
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

TEST_F(CreateAITest, WithEightCarsOnTheRoadNoFurtherCarIsPlacedHoweverManyNodesAreFree) {
    PlacePlayer({0, 0, -2000}, 0);  // far off, so nothing is cleared for distance
    ai_->player = nullptr;
    PoolOnly();
    std::vector<GameObject*> nodes = Spread("RingRoad", 0, 6);
    ASSERT_GT(nodes.size(), 20u);
    size_t k = 0;
    for (; k < nodes.size() && ActiveCars() < 8; ++k) spawner_->InstantiateVehicle(nodes[k]);
    ASSERT_EQ(ActiveCars(), 8);
    EXPECT_EQ(ai_->currentVehicles, 8);
    for (; k < nodes.size(); ++k) spawner_->InstantiateVehicle(nodes[k]);
    EXPECT_EQ(ActiveCars(), 8);
    EXPECT_EQ(ai_->currentVehicles, 8);
    // Nor does the search, however often it runs.
    spawner_->vehicleTimer = 0;
    spawner_->InstantiateTime = 0;
    RunSeconds(3);
    EXPECT_EQ(ActiveCars(), 8);
    EXPECT_EQ(spawner_->GetpooledVehicle(), nullptr);
}

TEST_F(CreateAITest, ANodeWithinTheOverlapRadiusOfACarGetsNoCar) {
    struct Case {
        const char* what;
        float vehicleAt;  // metres from the node; 0: none
        bool placed;
    };
    const Case cases[] = {
        {"a free node", 0, true},
        {"a car 10 m off, inside the overlap radius", 10, false},
        {"a car 20 m off, outside it", 20, true},
    };
    PoolOnly();
    ASSERT_EQ(spawner_->OverlapCheckRadius, 12);
    auto nodes = NodesOf("HighStreet");
    GameObject* node = nodes[12]->gameObject();
    Vector3 at = node->transform().position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spawner_->OffVehicles();
        GameObject* other = nullptr;
        if (c.vehicleAt > 0) {
            // Standing on the pavement beside the node, not in the lane.
            other = Box("Parked", at + Vector3{0, 0, c.vehicleAt}, {1.8f, 1.5f, 4.4f});
            other->tag = "Vehicle";
            other->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        }
        spawner_->AiVehicleCreated = nullptr;
        spawner_->InstantiateVehicle(node);
        EXPECT_EQ(spawner_->AiVehicleCreated.Get() != nullptr, c.placed);
        EXPECT_EQ(ai_->currentVehicles, c.placed ? 1 : 0);
        if (other) engine::Destroy(other);
        Steps(1);
    }
}

TEST_F(CreateAITest, NodesNearerTheSpawnerThanItsInnerRadiusGetNoCar) {
    auto nodes = NodesOf("HighStreet");
    Vector3 at = nodes[12]->gameObject()->transform().position();
    PlacePlayer(at, 90);
    LookAway();
    StartTraffic();
    Step();  // the first search, as the pool is made
    int checked = 0;
    for (TrafficVehicleController* car : Pool()) {
        if (!car->gameObject()->activeSelf()) continue;
        // Just put down: its node is still the one it was put on.
        GameObject* n = car->currentNode.Get();
        ASSERT_NE(n, nullptr);
        EXPECT_GT(Vector3::Distance(n->transform().position(), spawner_->transform().position()),
                  spawner_->vehInstMinRadius);
        ++checked;
    }
    EXPECT_GE(checked, 3);
    // There were nodes within the inner radius to refuse.
    int near = 0;
    for (PathNode* n : nodes)
        if (Vector3::Distance(n->gameObject()->transform().position(), at) <=
            spawner_->vehInstMinRadius)
            ++near;
    EXPECT_GE(near, 2);
}

TEST_F(CreateAITest, OnATwoWayNodeHalfTheCarsTakeEachLaneExactlyALaneWidthOff) {
    PoolOnly();
    auto nodes = NodesOf("MillRoad");  // one lane each way
    ASSERT_GT(nodes.size(), 10u);
    PathNode* node = nodes[8];
    ASSERT_EQ(node->mode, "TwoWay");
    Vector3 at = node->gameObject()->transform().position();
    Vector3 toNext = node->nextNode->transform().position() - at;
    int forward = 0, backward = 0;
    for (int k = 0; k < 80; ++k) {
        spawner_->OffVehicles();
        spawner_->InstantiateVehicle(node->gameObject());
        GameObject* car = spawner_->AiVehicleCreated.Get();
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(car->activeSelf());
        auto* driver = car->GetComponent<TrafficVehicleController>();
        const engine::Transform& t = car->transform();
        Vector3 off = t.position() - at;
        // A full lane width to the car's own right, at the node.
        EXPECT_NEAR(Polyline::FlatDistance(t.position(), at), node->laneWidth, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(Vector3{off.x, 0, off.z}, t.right()), node->laneWidth, 1e-3f);
        bool alongRoad = Vector3::Dot(t.forward(), toNext) > 0;
        if (driver->routeState == "PreviousPoint") {
            EXPECT_EQ(driver->laneSide, 2);
            EXPECT_TRUE(alongRoad);
            EXPECT_EQ(driver->nextNode.Get(), node->previousNode.Get());
            ++forward;
        } else {
            EXPECT_EQ(driver->routeState, "NextPoint");
            EXPECT_EQ(driver->laneSide, 3);
            EXPECT_FALSE(alongRoad);
            EXPECT_EQ(driver->nextNode.Get(), node->nextNode.Get());
            ++backward;
        }
        EXPECT_EQ(driver->currentNode.Get(), node->gameObject());
        // The lane it joins runs the way it faces.
        Vector3 lane = driver->laneStartPosition();
        EXPECT_LT(Polyline::FlatDistance(lane, t.position()), node->laneWidth);
    }
    EXPECT_GT(forward, 25);
    EXPECT_GT(backward, 25);
}

TEST_F(CreateAITest, OnAOneWayNodeTheCarStandsWithinHalfALaneWidthEitherSide) {
    PoolOnly();
    auto nodes = NodesOf("ChurchStreet");  // two lanes, one way
    ASSERT_GT(nodes.size(), 10u);
    PathNode* node = nodes[8];
    ASSERT_EQ(node->mode, "OneWay");
    Vector3 at = node->gameObject()->transform().position();
    Vector3 toNext = node->nextNode->transform().position() - at;
    float left = 0, right = 0;
    for (int k = 0; k < 80; ++k) {
        spawner_->OffVehicles();
        spawner_->InstantiateVehicle(node->gameObject());
        GameObject* car = spawner_->AiVehicleCreated.Get();
        ASSERT_NE(car, nullptr);
        const engine::Transform& t = car->transform();
        Vector3 off = t.position() - at;
        float side = Vector3::Dot(Vector3{off.x, 0, off.z}, t.right());
        EXPECT_LE(std::fabs(side), node->laneWidth / 2 + 1e-4f);
        EXPECT_NEAR(Polyline::FlatDistance(t.position(), at), std::fabs(side), 1e-3f);
        EXPECT_GT(Vector3::Dot(t.forward(), toNext), 0);
        auto* driver = car->GetComponent<TrafficVehicleController>();
        EXPECT_EQ(driver->routeState, "PreviousPoint");
        EXPECT_EQ(driver->laneSide, 2);
        EXPECT_EQ(driver->nextNode.Get(), node->nextNode.Get());
        left = std::min(left, side);
        right = std::max(right, side);
    }
    // Spread over the whole half width both ways.
    EXPECT_LT(left, -node->laneWidth / 2 * 0.7f);
    EXPECT_GT(right, node->laneWidth / 2 * 0.7f);
}

TEST_F(CreateAITest, AfterOffVehiclesTheRoadIsEmptyAndTheNextCarWaitsForTheTimer) {
    PlacePlayer({-500, 0, 250}, 0);  // the junction of MillRoad and ParkLane
    LookAway();
    StartTraffic();
    RunSeconds(0.5f);
    ASSERT_GT(ActiveCars(), 0);
    float timer = spawner_->vehicleTimer;
    ASSERT_GT(timer, 0);
    spawner_->OffVehicles();
    EXPECT_EQ(ActiveCars(), 0);
    EXPECT_EQ(ai_->currentVehicles, 0);
    for (TrafficVehicleController* car : Pool()) EXPECT_FALSE(car->gameObject()->activeSelf());
    double off = engine::Time::time();
    int frames = 0;
    float lastSeen = timer;
    while (ActiveCars() == 0 && frames < 60 * 50) {
        lastSeen = spawner_->vehicleTimer;
        Step();
        ++frames;
    }
    ASSERT_GT(ActiveCars(), 0) << "no car came back";
    // The search that placed it ran with the timer out, and the timer had
    // run down a frame's time (not 0.2 s) every fifth of a second.
    EXPECT_EQ(lastSeen, 0);
    double waited = engine::Time::time() - off;
    EXPECT_GE(waited, timer / 0.02f * 0.2f - 0.21f);
    EXPECT_LE(waited, timer / 0.02f * 0.2f + 0.41f);
}

TEST_F(CreateAITest, NoCarIsPutWhereTheCameraSeesItOrOnAnotherCar) {
    PoolOnly();
    auto nodes = NodesOf("HighStreet");
    GameObject* node = nodes[14]->gameObject();
    Vector3 at = node->transform().position();
    enum class Between { Nothing, Building, MovingBox };
    struct Case {
        const char* what;
        bool cameraOnIt;
        bool playerOnIt;
        Between between;
        bool placed;
    };
    const Case cases[] = {
        {"seen by the camera", true, false, Between::Nothing, false},
        {"out of sight", false, false, Between::Nothing, true},
        {"on the player's vehicle", false, true, Between::Nothing, false},
        {"in the view but behind a building", true, false, Between::Building, true},
        {"in the view past something that moves", true, false, Between::MovingBox, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spawner_->OffVehicles();
        // The camera 40 m east of the node, looking at it, or at the sky.
        PlacePlayer(at + Vector3{40, -1, 0}, -90);
        camera_->transform().SetLocalPosition({0, 5.5f, -16});
        camera_->transform().SetLocalEulerAngles({c.cameraOnIt ? 5.0f : -80.0f, 0, 0});
        GameObject* bus = nullptr;
        if (c.playerOnIt) {
            bus = Box("Bus", at + Vector3{0, 0.5f, 0}, {2.5f, 2.6f, 11.8f});
            bus->tag = "Player";
            bus->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        }
        // A block 20 m from the node, between it and the camera.
        GameObject* block = nullptr;
        if (c.between != Between::Nothing) {
            block = Make("Block", at + Vector3{20, 6, 0});
            block->AddComponent<engine::BoxCollider>()->SetSize({4, 12, 24});
            if (c.between == Between::Building)
                block->isStatic = true;
            else
                block->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        }
        Steps(1);
        spawner_->AiVehicleCreated = nullptr;
        spawner_->InstantiateVehicle(node);
        EXPECT_EQ(spawner_->AiVehicleCreated.Get() != nullptr, c.placed);
        EXPECT_EQ(ActiveCars(), c.placed ? 1 : 0);
        EXPECT_EQ(ai_->currentVehicles, ActiveCars());
        if (bus) engine::Destroy(bus);
        if (block) engine::Destroy(block);
        Steps(1);
    }
}

TEST_F(CreateAITest, TheFirstFreeCarOfThePoolIsTakenAndABikeWithoutItsRiderIsNot) {
    PoolOnly();
    auto pool = Pool();
    ASSERT_EQ(spawner_->GetpooledVehicle(), pool[0]->gameObject());
    pool[0]->gameObject()->SetActive(true);
    pool[1]->status = TrafficVehicleController::kCrashed;  // as a bike that lost its rider
    pool[2]->status = TrafficVehicleController::kEmpty;
    EXPECT_EQ(spawner_->GetpooledVehicle(), pool[3]->gameObject());
    pool[0]->gameObject()->SetActive(false);
    EXPECT_EQ(spawner_->GetpooledVehicle(), pool[0]->gameObject());
}

TEST_F(CreateAITest, CarsFarFromThePlayerGoOffAndTheCountFollows) {
    PlacePlayer({0, 0, -260}, 90);
    LookAway();
    StartTraffic();
    RunSeconds(0.5f);
    int placed = ActiveCars();
    ASSERT_GT(placed, 2);
    spawner_->createVehicles = false;
    PlacePlayer({0, 0, 700}, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(ActiveCars(), 0);
    EXPECT_EQ(ai_->currentVehicles, 0);
}

TEST_F(CreateAITest, TooFewTemplatesMakeASmallerPoolWithAClearMessage) {
    engine::LogCapture log;
    ai_->vehiclesPrefabs.resize(3);
    StartTraffic();
    Steps(1);
    EXPECT_EQ(spawner_->vehiclesList.size(), 3u);
    EXPECT_TRUE(log.Contains("AIContoller has 3 vehicle templates for 8 cars"));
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
