#include "packages/roads/RouteWaypoints.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "packages/roads/RouteNetwork.h"
#include "packages/roads/RoutePlanner.h"
#include "support/CoreFixture.h"
#include "support/TestCity.h"

namespace {

using engine::Vector3;
using packages::RouteWaypoints;

class RouteWaypointsTest : public coretest::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        eng().Subsystem<packages::RouteNetwork>().Install("Square", testcity::SquareTown());
    }
    RouteWaypoints* MakePath(const std::string& from, const std::string& to) {
        engine::GameObject* o = engine::GameObject::Create("Path");
        o->SetActive(false);
        auto* path = o->AddComponent<RouteWaypoints>();
        path->city = "Square";
        path->from = from;
        path->to = to;
        o->SetActive(true);  // Awake builds it
        return path;
    }
    packages::Route Planned(const std::string& from, const std::string& to) {
        return eng().Subsystem<packages::RouteNetwork>().Planner("Square")->Between(from, to);
    }
};

TEST_F(RouteWaypointsTest, PutsAPointEverySpacingAlongThePlannedLanesEndingOnTheSlot) {
    RouteWaypoints* path = MakePath("WestStop/park", "EastStop/park");
    ASSERT_TRUE(path->built());
    packages::Route route = Planned("WestStop/park", "EastStop/park");
    ASSERT_TRUE(route.found);
    const auto& t = path->transform();
    ASSERT_GE(t.childCount(), 3);
    // Every spacing metres, plus the end: ceil(length / spacing) + 1 points.
    int expected = static_cast<int>(std::ceil(route.line.length() / path->spacing)) + 1;
    EXPECT_EQ(t.childCount(), expected);
    EXPECT_LT(Vector3::Distance(t.GetChild(0)->transform().position(), route.line.points().front()),
              0.01f);
    EXPECT_LT(Vector3::Distance(t.GetChild(t.childCount() - 1)->transform().position(),
                                route.line.points().back()),
              0.01f);
    for (int i = 0; i < t.childCount(); ++i) {
        // Each lies on the planned line.
        Vector3 p = t.GetChild(i)->transform().position();
        EXPECT_LT(route.line.Project(p).distance, 0.05f) << i;
        if (i > 0 && i + 1 < t.childCount()) {
            EXPECT_NEAR(Vector3::Distance(p, t.GetChild(i - 1)->transform().position()),
                        path->spacing, 0.5f)
                << i;
        }
    }
    // Built once: asking again adds nothing.
    EXPECT_TRUE(path->Build());
    EXPECT_EQ(t.childCount(), expected);
}

TEST_F(RouteWaypointsTest, AnUnknownSlotIsOneErrorAndAnEmptyPath) {
    engine::LogCapture log;
    RouteWaypoints* path = MakePath("WestStop/park", "Nowhere/park");
    EXPECT_FALSE(path->built());
    EXPECT_EQ(path->transform().childCount(), 0);
    int said = 0;
    for (const auto& l : log.Lines())
        if (l.text.find(
                "RouteWaypoints on 'Path': no way from 'WestStop/park' to 'Nowhere/park'") !=
            std::string::npos)
            ++said;
    EXPECT_EQ(said, 1);
}

}  // namespace
