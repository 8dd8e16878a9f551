/*
 * Tests how city files become lane graphs and planners that are looked up by name. The fixture
 * writes one sound and one faulty city file before each test, and the tests then ask the engine's
 * RouteNetwork for a graph, a planner or an error text. An outcome is remembered per name,
 * failures included, until a graph is installed under that name.
 */
#include "packages/roads/RouteNetwork.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "support/CoreFixture.h"
#include "support/TestCity.h"

namespace {

using packages::RouteNetwork;

class RouteNetworkTest : public coretest::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        WriteFile("city/Town.json", testcity::kSquareTown);
        // The road's path names junction X while the junctions object is empty, so reading stops
        // at roads[0].path[0], the spot the error test expects.
        WriteFile("city/Broken.json", R"({"bounds": [[0, 0], [10, 10]], "districts": {"a": {}},
                                          "junctions": {}, "roads": [{"name": "R", "path": ["X"]}]})");
    }
};

TEST_F(RouteNetworkTest, ReadsACityOnceAndPlansInIt) {
    auto& net = eng().Subsystem<RouteNetwork>();
    const packages::LaneGraph* town = net.Graph("Town");
    ASSERT_NE(town, nullptr) << net.error("Town");
    EXPECT_EQ(net.Graph("Town"), town);  // built once
    EXPECT_TRUE(town->problems().empty());
    packages::RoutePlanner* planner = net.Planner("Town");
    ASSERT_NE(planner, nullptr);
    EXPECT_TRUE(planner->Plan({{5.25f, 0, -120}, 0}, "EastStop").found);
}

TEST_F(RouteNetworkTest, ACityThatCannotBeReadIsRefusedOnceWithTheReason) {
    struct Case {
        const char* name;
        const char* error;
    };
    const Case cases[] = {
        {"Broken", "Broken.json: roads[0] (R).path[0]: no junction named 'X'"},
        {"Missing", "Missing.json: cannot be read"},
        {"../Town", "'../Town' is not a city name"},
    };
    auto& net = eng().Subsystem<RouteNetwork>();
    for (const Case& c : cases) {
        // Opened anew for each case so that counts don't carry over. Graph and Planner both fail
        // here, yet one error in all may be logged.
        engine::LogCapture log;
        EXPECT_EQ(net.Graph(c.name), nullptr);
        EXPECT_EQ(net.Planner(c.name), nullptr);
        EXPECT_NE(net.error(c.name).find(c.error), std::string::npos) << net.error(c.name);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.name;
    }
}

TEST_F(RouteNetworkTest, AnInstalledGraphTakesTheCitysPlace) {
    auto& net = eng().Subsystem<RouteNetwork>();
    EXPECT_EQ(net.Graph("Missing"), nullptr);
    // Follows a failed lookup of the same name, so installing has to replace a remembered failure
    // and clear its error text.
    net.Install("Missing", testcity::SquareTown());
    ASSERT_NE(net.Graph("Missing"), nullptr);
    EXPECT_TRUE(net.error("Missing").empty());
    EXPECT_TRUE(net.Planner("Missing")->Plan({{5.25f, 0, -120}, 0}, "WestStop").found);
}

}  // namespace
