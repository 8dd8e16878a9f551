#include "packages/roads/Autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/vehicle/AIContoller.h"
#include "game/vehicle/CreateAI.h"
#include "packages/roads/RouteNetwork.h"
#include "packages/traffic/TrafficSystem.h"
#include "packages/traffic/TrafficVehicleController.h"
#include "packages/vehicle/VehicleTestSupport.h"
#include "support/TestCity.h"

namespace {

using engine::Vector3;
using packages::Autopilot;
using State = packages::Autopilot::State;

using packages::Polyline;

float HeadingGap(engine::GameObject* v, float yaw) {
    Vector3 f = v->transform().forward();
    return std::fabs(Polyline::TurnBetween({f.x, 0, f.z}, Polyline::DirectionOfYaw(yaw)));
}

// Square town on a flat slab; the vehicle starts in Avenue's kerb lane,
// 120 m south of the middle junction, heading north.
class AutopilotFixture : public vehicle_test::VehicleFixture {
protected:
    void SetUp() override {
        Ground(700);
        eng().Subsystem<packages::RouteNetwork>().Install("Square", testcity::SquareTown());
    }
    Autopilot* Start(const std::string& preset, Vector3 at = {5.25f, 0, -120}) {
        vehicle_ = Spawn(preset, at);
        pilot_ = vehicle_->AddComponent<Autopilot>();
        pilot_->city = "Square";
        return pilot_;
    }
    // Steps until the autopilot stops driving (or `seconds` pass); keeps
    // the farthest the vehicle strayed from the route and its top speed.
    void DriveUntilDone(float seconds = 90) {
        for (int k = 0; k < seconds * 50; ++k) {
            State s = pilot_->state();
            if (s != State::Driving && s != State::Blocked) return;
            Steps(1);
            const auto& line = pilot_->route().line;
            strayed_ = std::max(strayed_, line.Project(vehicle_->transform().position()).distance);
            fastest_ = std::max(fastest_, Controller(vehicle_).speed());
            upright_ = std::min(upright_, Uprightness(vehicle_));
        }
    }
    void ExpectArrivedWithinTolerances() {
        ASSERT_EQ(pilot_->state(), State::Arrived) << pilot_->reason();
        const packages::RoadPose& end = pilot_->route().end;
        EXPECT_LE(Polyline::FlatDistance(vehicle_->transform().position(), end.position), 1.5f);
        EXPECT_LE(HeadingGap(vehicle_, end.yaw), 10.0f);
        EXPECT_LT(std::fabs(Controller(vehicle_).speed()), 1.0f);
        EXPECT_EQ(Controller(vehicle_).handbrakeInput, 1.0f);
        EXPECT_EQ(pilot_->hits(), 0);
    }

    engine::GameObject* vehicle_ = nullptr;
    Autopilot* pilot_ = nullptr;
    float strayed_ = 0, fastest_ = 0, upright_ = 1;
};

class AutopilotDrives : public AutopilotFixture,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(AutopilotDrives, RoundARightTurnToAStop) {
    Start(GetParam());
    auto arrived = std::make_shared<int>(0);
    pilot_->onArrived.AddListener([arrived] { ++*arrived; });
    ASSERT_TRUE(pilot_->DriveTo("EastStop")) << pilot_->reason();
    DriveUntilDone();
    ExpectArrivedWithinTolerances();
    EXPECT_EQ(*arrived, 1);
    // It keeps its lane (half a lane is 1.75 m) and takes the turn upright.
    EXPECT_LT(strayed_, 1.0f);
    EXPECT_GT(upright_, 0.98f);
    // Briskly: on the 50 road it reaches the limit and never passes it.
    EXPECT_GT(fastest_, 48.0f);
    EXPECT_LT(fastest_, 51.0f);
    EXPECT_LT(pilot_->drivenSeconds(), 2 * pilot_->route().length / (50 / 3.6f));
}

TEST_P(AutopilotDrives, RoundALeftTurnAfterALaneChange) {
    Start(GetParam());
    ASSERT_TRUE(pilot_->DriveTo("WestStop")) << pilot_->reason();
    DriveUntilDone();
    ExpectArrivedWithinTolerances();
    EXPECT_LT(strayed_, 1.0f);
    EXPECT_GT(upright_, 0.98f);
}

TEST_P(AutopilotDrives, AcrossTheCityWithinTwiceTheRouteAtTopSpeed) {
    // The bound every drive between named places must keep, here on a
    // flat slab under the city's lanes, with the speed limits ignored.
    Ground(2400);
    auto& net = eng().Subsystem<packages::RouteNetwork>();
    net.Install("City", testcity::City());
    const auto* start = packages::PlaceLayout::Find(net.Graph("City")->places(), "BusTerminal");
    vehicle_ = Spawn(GetParam(), start->pose.position, false);
    vehicle_->transform().SetEulerAngles({0, start->pose.yaw, 0});
    Steps(50);
    pilot_ = vehicle_->AddComponent<Autopilot>();
    pilot_->respectSpeedLimits = false;
    ASSERT_TRUE(pilot_->DriveTo("MarketNorth")) << pilot_->reason();
    DriveUntilDone(300);
    ExpectArrivedWithinTolerances();
    float top = Controller(vehicle_).maxSpeed / 3.6f;
    EXPECT_LT(pilot_->drivenSeconds(), 2 * pilot_->route().length / top);
    EXPECT_GT(fastest_, Controller(vehicle_).maxSpeed - 3);
    EXPECT_LT(strayed_, 1.5f);
    EXPECT_GT(upright_, 0.98f);
}

INSTANTIATE_TEST_SUITE_P(Autopilot, AutopilotDrives,
                         ::testing::Values("CityBus", "Coach", "TukTuk"),
                         [](const auto& p) { return std::string(p.param); });

TEST_F(AutopilotFixture, OnceArrivedItHoldsTheHandbrake) {
    Start("CityBus");
    ASSERT_TRUE(pilot_->DriveTo("EastStop"));
    DriveUntilDone();
    ASSERT_EQ(pilot_->state(), State::Arrived);
    Vector3 at = vehicle_->transform().position();
    Steps(150);
    EXPECT_EQ(pilot_->state(), State::Arrived);
    EXPECT_LT(Polyline::FlatDistance(vehicle_->transform().position(), at), 0.05f);
    EXPECT_EQ(Controller(vehicle_).handbrakeInput, 1.0f);
}

class AutopilotObstacle : public AutopilotFixture,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(AutopilotObstacle, StopsShortOfABoxInItsLaneAndGoesOnWhenItIsGone) {
    Start(GetParam(), {5.25f, 0, -150});
    // A 2 m crate standing in the kerb lane, 90 m ahead: a static collider.
    engine::GameObject* crate = Make("Crate", {5.25f, 1, -60});
    crate->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
    ASSERT_TRUE(pilot_->DriveTo("NorthStop")) << pilot_->reason();
    for (int k = 0; k < 40 * 50 && pilot_->state() != State::Blocked; ++k) Steps(1);
    ASSERT_EQ(pilot_->state(), State::Blocked) << pilot_->reason();
    Steps(100);  // it stays put
    EXPECT_EQ(pilot_->state(), State::Blocked);
    EXPECT_LT(std::fabs(Controller(vehicle_).speed()), 0.5f);
    EXPECT_EQ(pilot_->hits(), 0);
    // Its bumper stands about the gap short of the crate's face.
    float gap = pilot_->obstacleDistance();
    EXPECT_GT(gap, 1.0f);
    EXPECT_LT(gap, pilot_->obstacleGap + 1.5f);
    EXPECT_NE(pilot_->reason().find("something in the lane"), std::string::npos);

    eng().world().Destroy(*crate);
    DriveUntilDone();
    ExpectArrivedWithinTolerances();
}

INSTANTIATE_TEST_SUITE_P(Autopilot, AutopilotObstacle, ::testing::Values("CityBus", "TukTuk"),
                         [](const auto& p) { return std::string(p.param); });

// Driven beside its route, in the next lane over, it steers and looks along
// that lane: a crate in its own lane neither stops it nor is touched.
TEST_F(AutopilotFixture, BesideItsRouteItDrivesTheNextLaneOverPastACrateInItsOwn) {
    Start("CityBus", {5.25f, 0, -150});
    engine::GameObject* crate = Make("Crate", {5.25f, 1, -60});
    crate->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
    ASSERT_TRUE(pilot_->DriveTo("NorthStop")) << pilot_->reason();
    pilot_->lateralOffset = -3.5f;  // the inner lane, 1.75 m out
    for (int k = 0; k < 40 * 50 && vehicle_->transform().position().z < -40; ++k) {
        Steps(1);
        ASSERT_NE(pilot_->state(), State::Blocked);
        ASSERT_NE(pilot_->state(), State::Failed) << pilot_->reason();
        if (vehicle_->transform().position().z > -100) {
            EXPECT_NEAR(vehicle_->transform().position().x, 1.75f, 0.6f);
        }
    }
    EXPECT_GT(vehicle_->transform().position().z, -40);
    EXPECT_EQ(pilot_->hits(), 0);
    // Back on its own line it arrives as ever.
    pilot_->lateralOffset = 0;
    DriveUntilDone();
    ExpectArrivedWithinTolerances();
}

TEST_F(AutopilotFixture, TheSensorLooksPastTriggersAndTheRoadItself) {
    Start("CityBus", {5.25f, 0, -150});
    // A trigger volume across the lane (a stop's trigger) stops nothing.
    engine::GameObject* zone = Trigger("StopZone", {5.25f, 1.5f, -60}, {4, 3, 6});
    (void)zone;
    ASSERT_TRUE(pilot_->DriveTo("NorthStop"));
    DriveUntilDone();
    ExpectArrivedWithinTolerances();
}

TEST_F(AutopilotFixture, AWallJustPastTheEndOfTheRouteDoesNotStopItShort) {
    // The end of a parking bay: a wall half a metre past where the bumper
    // stands once the bus is on the slot (the bus's front is 5.9 m ahead of it).
    Start("CityBus");
    ASSERT_TRUE(pilot_->DriveTo("EastStop"));
    Vector3 end = pilot_->route().end.position;
    engine::GameObject* wall = Make("Wall", {end.x + 5.9f + 0.5f + 0.25f, 1.5f, end.z});
    wall->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 3, 4});
    DriveUntilDone();
    ExpectArrivedWithinTolerances();
}

TEST_F(AutopilotFixture, SpeedLimitsHoldUnlessItIsToldToIgnoreThem) {
    for (bool limits : {true, false}) {
        Start("Coach", {5.25f, 0, -180});
        pilot_->respectSpeedLimits = limits;
        fastest_ = 0;
        ASSERT_TRUE(pilot_->DriveTo("NorthStop"));
        DriveUntilDone();
        ExpectArrivedWithinTolerances();
        if (limits) {
            EXPECT_LT(fastest_, 51.0f);
        } else {
            EXPECT_GT(fastest_, 65.0f);
        }
        eng().world().Destroy(*vehicle_);
        Steps(1);
    }
}

TEST_F(AutopilotFixture, NoRouteFailsAndSaysWhy) {
    struct Case {
        Vector3 at;
        const char* to;
        const char* reason;
    };
    const Case cases[] = {
        {{5.25f, 0, -120}, "Nowhere", "no place named 'Nowhere'"},
        {{60, 0, -100}, "EastStop", "no lane within 8 m"},  // in a field beside the roads
    };
    for (const Case& c : cases) {
        Start("TukTuk", c.at);
        EXPECT_FALSE(pilot_->DriveTo(c.to));
        EXPECT_EQ(pilot_->state(), State::Failed);
        EXPECT_NE(pilot_->reason().find(c.reason), std::string::npos) << pilot_->reason();
        eng().world().Destroy(*vehicle_);
        Steps(1);
    }
    // A route drawn by hand, without speeds, is refused.
    Start("TukTuk");
    packages::Route bare;
    bare.found = true;
    bare.line = packages::Polyline({{5.25f, 0, -120}, {5.25f, 0, -20}});
    bare.length = bare.line.length();
    pilot_->Drive(bare);
    EXPECT_EQ(pilot_->state(), State::Failed);
    EXPECT_NE(pilot_->reason().find("no speed for each of its points"), std::string::npos);
    // Without a vehicle controller there is nothing to drive.
    engine::GameObject* box = Box("Crate", {0, 1, 0});
    auto* pilot = box->AddComponent<Autopilot>();
    pilot->city = "Square";
    EXPECT_FALSE(pilot->DriveTo("EastStop"));
    EXPECT_NE(pilot->reason().find("has no VehicleController"), std::string::npos);
}

TEST_F(AutopilotFixture, CancelHandsTheInputsBack) {
    Start("CityBus");
    ASSERT_TRUE(pilot_->DriveTo("EastStop"));
    Steps(100);
    EXPECT_GT(Controller(vehicle_).throttleInput, 0.0f);
    pilot_->Cancel();
    EXPECT_EQ(pilot_->state(), State::Idle);
    EXPECT_EQ(Controller(vehicle_).throttleInput, 0.0f);
    // From now on the inputs are whoever else sets them.
    InputOf(vehicle_).SetEnabled(false);
    Controller(vehicle_).brakeInput = 0.7f;
    Steps(5);
    EXPECT_EQ(Controller(vehicle_).brakeInput, 0.7f);
    EXPECT_EQ(Controller(vehicle_).throttleInput, 0.0f);
}

TEST_F(AutopilotFixture, ItsInputsWinOverTheDriversWhileItDrives) {
    Start("TukTuk");
    ASSERT_TRUE(pilot_->DriveTo("EastStop"));
    // A player holding the brake button: the input component feeds it every step.
    InputOf(vehicle_).SetBrake(1);
    Steps(150);
    EXPECT_GT(Controller(vehicle_).speed(), 20.0f);
}

// The bus as the player's vehicle among the game's traffic (the traffic rig
// round it, the player's camera behind it) on a slab under City.json.
class AutopilotAmongTraffic : public vehicle_test::VehicleFixture {
protected:
    void SetUp() override {
        Ground(2400);
        eng().Subsystem<packages::RouteNetwork>().Install("City", testcity::City());
    }
    // A traffic car (as the traffic tests make them) `at` metres along the
    // route, in its lane, keeping to 40 % of the limit.
    packages::TrafficVehicleController* SlowCarAhead(const packages::Route& route, float at,
                                                     const std::string& name) {
        Vector3 p = route.line.PointAt(at);
        Vector3 d = route.line.DirectionAt(at);
        engine::GameObject* o = Make(name, p);
        o->SetActive(false);
        o->transform().SetRotation(engine::Quaternion::LookRotation(d));
        o->tag = "Vehicle";
        o->layer = packages::TrafficSystem::kTrafficLayer;
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({1.8f, 1.5f, 4.4f});
        box->SetCenter({0, 0.75f, 0});
        o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* car = o->AddComponent<packages::TrafficVehicleController>();
        car->speedFactor = 0.4f;
        o->SetActive(true);
        return car;
    }
    Autopilot* pilot_ = nullptr;
};

TEST_F(AutopilotAmongTraffic, DrivesTwentyRoutesWithoutHittingACarThatWasInItsLaneAhead) {
    auto& net = eng().Subsystem<packages::RouteNetwork>();
    const packages::LaneGraph& lanes = *net.Graph("City");
    std::vector<std::string> slots;
    for (const auto& p : lanes.places())
        if (p.kind != "carpark")  // routes never back out of a bay
            for (const auto& slot : p.slots)
                if (slot.reach.kind != packages::LaneJoin::Kind::None)
                    slots.push_back(p.name + "/" + slot.name);
    const auto* start = packages::PlaceLayout::Find(lanes.places(), "BusTerminal");
    engine::GameObject* bus = Spawn("CityBus", start->pose.position, false);
    bus->transform().SetEulerAngles({0, start->pose.yaw, 0});
    engine::GameObject* cam = Make("MainCamera", {0, 5.5f, -16}, bus);
    cam->tag = "MainCamera";
    cam->transform().SetLocalEulerAngles({12, 0, 0});
    cam->AddComponent<engine::Camera>();
    Steps(50);
    engine::GameObject* rig = engine::Instantiate(eng().templates().Get("traffic/TrafficSystem"));
    auto* ai = rig->transform().Find("AIController")->GetComponent<game::AIContoller>();
    auto* spawner = rig->transform().Find("Spawner")->GetComponent<game::CreateAI>();
    ai->player = bus;
    spawner->SetEnabled(true);
    Steps(1);
    std::vector<packages::TrafficVehicleController*> cars;
    for (const auto& c : spawner->vehiclesList)
        cars.push_back(c->GetComponent<packages::TrafficVehicleController>());
    ASSERT_EQ(cars.size(), 8u);
    // Besides the traffic round it, on each route a slow car in its lane
    // ahead (the spawner never puts one where the bus's camera sees it).
    cars.push_back(nullptr);
    Record(bus);

    pilot_ = bus->AddComponent<Autopilot>();
    int arrived = 0, laneAheadHits = 0, otherHits = 0, trafficMet = 0, slowMet = 0;
    // The last step each car was in the bus's lane ahead of it.
    std::vector<int> aheadAt(cars.size(), -1000000);
    std::vector<bool> met(cars.size(), false);
    int step = 0;
    size_t pick = 11;
    for (int leg = 0; leg < 20; ++leg) {
        // The next place between 300 and 800 m away along the lanes.
        bool planned = false;
        for (int tries = 0; tries < 200 && !planned; ++tries) {
            pick = (pick + 37) % slots.size();
            planned = pilot_->DriveTo(slots[pick]) && pilot_->route().length > 300 &&
                      pilot_->route().length < 800;
        }
        ASSERT_TRUE(planned) << "no place within reach of leg " << leg;
        const packages::Route& route = pilot_->route();
        float bound = route.length / 5.0f + 60;
        cars.back() = SlowCarAhead(route, pilot_->progress() + 70, "Slow" + std::to_string(leg));
        size_t seen = physics_test::ContactRecorder::Log().size();
        for (int k = 0; k < bound * 50; ++k) {
            State st = pilot_->state();
            if (st != State::Driving && st != State::Blocked) break;
            Steps(1);
            ++step;
            // Which cars are in the bus's lane (the route's line) ahead of its bumper.
            float front = pilot_->progress() + 5.9f;
            Vector3 busAt = bus->transform().position();
            for (size_t i = 0; i < cars.size(); ++i) {
                if (!cars[i]) continue;
                engine::GameObject* o = cars[i]->gameObject();
                if (!o->activeSelf()) continue;
                Vector3 p = o->transform().position();
                if (Polyline::FlatDistance(p, busAt) > 60) continue;
                auto pr = route.line.Project(p);
                Vector3 along = route.line.DirectionAt(pr.along);
                bool sameWay = Vector3::Dot(o->transform().forward(), along) > 0.85f;
                if (pr.distance < 1.75f && pr.along > front && pr.along < front + 50 && sameWay) {
                    aheadAt[i] = step;
                    met[i] = true;
                }
            }
            auto& log = physics_test::ContactRecorder::Log();
            for (; seen < log.size(); ++seen) {
                const auto& e = log[seen];
                if (e.call != "CollisionEnter" || e.otherTag != "Vehicle") continue;
                size_t who = cars.size();
                for (size_t i = 0; i < cars.size(); ++i)
                    if (cars[i] && cars[i]->gameObject()->name == e.other &&
                        cars[i]->gameObject()->activeSelf())
                        who = i;
                bool ahead = false;
                for (size_t i = 0; i < cars.size(); ++i)
                    if ((who == cars.size() || who == i) && step - aheadAt[i] < 100) ahead = true;
                (ahead ? laneAheadHits : otherHits) += 1;
            }
        }
        if (pilot_->state() == State::Arrived) ++arrived;
        if (met.back()) ++slowMet;
        met.back() = false;
        aheadAt.back() = -1000000;
        pilot_->Cancel();
        if (cars.back()) engine::Destroy(cars.back()->gameObject());
        cars.back() = nullptr;
    }
    for (size_t i = 0; i + 1 < met.size(); ++i) trafficMet += met[i] ? 1 : 0;
    EXPECT_EQ(laneAheadHits, 0);
    EXPECT_EQ(arrived, 20);
    // It caught up with the slow car on most routes (some turn off before).
    EXPECT_GE(slowMet, 12);
    std::printf(
        "arrived %d of 20, slow car met on %d, %d of the spawned cars met in its lane, "
        "%d other contacts\n",
        arrived, slowMet, trafficMet, otherHits);
}

}  // namespace
