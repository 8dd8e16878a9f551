#include "packages/traffic/TrafficSystem.h"

#include <gtest/gtest.h>

#include "packages/traffic/TrafficTestSupport.h"

namespace {

using packages::TrafficSystem;

class TrafficSystemTest : public traffic_test::TrafficFixture {};

TEST_F(TrafficSystemTest, KeepsOneCityPerRoadGraphOfTheRouteNetwork) {
    UseSquareTown();
    auto& system = eng().Subsystem<TrafficSystem>();
    packages::TrafficCity* square = system.City("Square");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(system.City("Square"), square);
    EXPECT_EQ(square->lanes().graph().edges().size(),
              eng().Subsystem<packages::RouteNetwork>().Graph("Square")->edges().size());
    // A city the route network cannot read has no traffic.
    EXPECT_EQ(system.City("Atlantis"), nullptr);
    // A graph installed later replaces it; the old one stays readable for
    // whatever still holds it.
    const auto& oldLanes = square->lanes();
    size_t oldEdges = oldLanes.graph().edges().size();
    eng().Subsystem<packages::RouteNetwork>().Install("Square", testcity::City());
    packages::TrafficCity* city = system.City("Square");
    ASSERT_NE(city, square);
    EXPECT_GT(city->lanes().graph().edges().size(), oldEdges);
    EXPECT_EQ(oldLanes.graph().edges().size(), oldEdges);
}

}  // namespace
