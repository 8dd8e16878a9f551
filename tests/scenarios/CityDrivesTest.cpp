// The autopilot across the real city, on its real streets: kerbs, pavements,
// buildings, lamps, trees. Every drive between two named places must arrive
// within twice the route's length at the vehicle's top speed and touch
// nothing but the road on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "packages/roads/Autopilot.h"
#include "packages/roads/City.h"
#include "packages/roads/RouteNetwork.h"
#include "packages/vehicle/VehicleTestSupport.h"

namespace {

using packages::Autopilot;
using State = packages::Autopilot::State;

struct Drive {
    const char* from;
    const char* to;
};

// Spread over the whole city: every district, the four-lane avenues, the
// roundabout, the one-way street, the ring road, a petrol station, a car
// park, a warehouse yard and the terminal.
const Drive kDrives[] = {
    {"BusTerminal/bay1", "MarketNorth"},   {"MarketNorth", "KingsPark"},
    {"KingsGate", "HighStreetEast"},       {"HighStreetEast", "StationFront"},
    {"StationRear", "HighStreetWest"},     {"HighStreetWest", "MillCorner"},
    {"ParkWest", "ChurchLane"},            {"ChurchSquare", "ParkGates"},
    {"ParkGates", "ElmCross"},             {"ElmGrove", "ChurchLane"},
    {"HarbourQuay", "KingsGate"},          {"CanalSide", "HighStreetEast"},
    {"RingSouth", "HarbourQuay"},          {"RingNorth", "ParkWest"},
    {"MillBridge", "ElmCross"},            {"KingsPark", "RingNorth"},
    {"StationFront", "FuelEast/pump1"},    {"FuelWest/pump2", "MarketSouth"},
    {"WarehouseDocks/dock", "CanalBridge"}, {"MarketSquare", "ParkingHarbour/bay5"},
};

class CityDrives : public vehicle_test::VehicleFixture,
                   public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        engine::GameObject* o = engine::GameObject::Create("City");
        o->SetActive(false);
        o->AddComponent<packages::City>();
        o->SetActive(true);
        ASSERT_TRUE(packages::City::Instance() && packages::City::Instance()->built());
    }
};

TEST_P(CityDrives, BetweenNamedPlacesWithinTwiceTheRouteAtTopSpeedTouchingNothing) {
    packages::City* city = packages::City::Instance();
    for (const Drive& d : kDrives) {
        SCOPED_TRACE(std::string(GetParam()) + ": " + d.from + " -> " + d.to);
        packages::City::Lookup start = city->Resolve(d.from);
        ASSERT_TRUE(start.ok()) << start.error;
        engine::GameObject* vehicle = Spawn(GetParam(), start.pose.position, false);
        vehicle->transform().SetEulerAngles({0, start.pose.yaw, 0});
        Steps(50);  // settled on its wheels
        auto* pilot = vehicle->AddComponent<Autopilot>();
        pilot->respectSpeedLimits = false;  // the bound is at the vehicle's own top speed
        ASSERT_TRUE(pilot->DriveTo(d.to)) << pilot->reason();
        const float top = Controller(vehicle).maxSpeed / 3.6f;
        const float bound = 2 * pilot->route().length / top;
        for (int k = 0; k < bound * 1.5f * 50; ++k) {
            State s = pilot->state();
            if (s != State::Driving && s != State::Blocked) break;
            Steps(1);
        }
        EXPECT_EQ(pilot->state(), State::Arrived) << pilot->reason();
        EXPECT_LT(pilot->drivenSeconds(), bound)
            << pilot->route().length << " m in " << pilot->drivenSeconds() << " s";
        EXPECT_EQ(pilot->hits(), 0);
        eng().world().Destroy(*vehicle);
        Steps(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, CityDrives, ::testing::Values("CityBus", "Coach", "TukTuk"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
