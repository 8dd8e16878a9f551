/*
 * Tests the drive to a named place in two halves: DriveReport, which turns a DriveResult into a
 * line of JSON, and DriveToPlace, which produces one. The drives share a set-up of ground, the
 * SquareTown network and a CityBus at one spot, so only the place or the time limit decides how
 * they end.
 */
#include "app/DriveRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "packages/roads/RouteNetwork.h"
#include "packages/vehicle/VehicleTestSupport.h"
#include "support/TestCity.h"

namespace {

TEST(DriveRunnerTest, TheReportIsOneJsonLineInTheAgreedOrder) {
    app::DriveResult arrived{true, 21.456f, 207.314f, 0, ""};
    // Seconds and metres are rounded to two decimals, 21.456 to 21.46, and an empty reason leaves
    // its key out.
    EXPECT_EQ(app::DriveReport(arrived),
              R"({"reached":true,"seconds":21.46,"distance_m":207.31,"hits":0})");
    // The quotes and line break in the reason must be escaped to keep the report on one line, and
    // parsing must bring them back.
    app::DriveResult failed{false, 3.0f, 0, 2, "no place named \"X\"\nat all"};
    std::string line = app::DriveReport(failed);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["reached"], false);
    EXPECT_EQ(j["hits"], 2);
    EXPECT_EQ(j["reason"], "no place named \"X\"\nat all");
}

class DriveRunnerDrive : public vehicle_test::VehicleFixture {};

TEST_F(DriveRunnerDrive, DrivesAVehicleToAPlaceOfTheCity) {
    Ground(700);
    eng().Subsystem<packages::RouteNetwork>().Install("City", testcity::SquareTown());
    engine::GameObject* bus = Spawn("CityBus", {5.25f, 0, -120});
    app::DriveResult r = app::DriveToPlace(eng(), *bus, "EastStop", true);
    EXPECT_TRUE(r.reached) << r.reason;
    EXPECT_EQ(r.hits, 0);
    EXPECT_GT(r.distance, 190.0f);
    EXPECT_LT(r.distance, 230.0f);
    // 50 km/h is about 13.9 m/s, so 190 m takes at least 13.7 s. The next check allows twice the
    // ideal time, for pulling away, turning and stopping.
    EXPECT_GT(r.seconds, r.distance / (50 / 3.6f));  // never faster than the limit allows
    EXPECT_LT(r.seconds, 2 * r.distance / (50 / 3.6f));
}

TEST_F(DriveRunnerDrive, AnUnknownPlaceIsNotReachedAndSaysWhy) {
    Ground(700);
    eng().Subsystem<packages::RouteNetwork>().Install("City", testcity::SquareTown());
    engine::GameObject* bus = Spawn("CityBus", {5.25f, 0, -120});
    app::DriveResult r = app::DriveToPlace(eng(), *bus, "Atlantis", true);
    EXPECT_FALSE(r.reached);
    EXPECT_EQ(r.reason, "no place named 'Atlantis'");
}

TEST_F(DriveRunnerDrive, ADriveThatTakesTooLongIsGivenUp) {
    Ground(700);
    eng().Subsystem<packages::RouteNetwork>().Install("City", testcity::SquareTown());
    engine::GameObject* bus = Spawn("CityBus", {5.25f, 0, -120});
    // The last argument is the time limit. The same trip needs over 13 s at the speed limit, so 5
    // s cannot be enough.
    app::DriveResult r = app::DriveToPlace(eng(), *bus, "EastStop", true, 5);
    EXPECT_FALSE(r.reached);
    EXPECT_NEAR(r.seconds, 5.0f, 0.05f);
    EXPECT_EQ(r.reason, "did not arrive within 5 s");
}

}  // namespace
