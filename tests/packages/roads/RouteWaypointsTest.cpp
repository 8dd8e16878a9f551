/*
 * Tests a component that turns a planned route into a chain of child objects set at regular
 * spacing. The fixture installs the square town under a name, and MakePath builds a path object
 * that refers to it. The tests compare its children with routes planned directly on the same
 * network, or count the errors logged when no route exists.
 */
#include "packages/roads/RouteWaypoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
    RouteWaypoints* MakePath(const std::string& from, const std::string& to,
                             std::vector<std::string> via = {}) {
        engine::GameObject* o = engine::GameObject::Create("Path");
        // Kept inactive until the city and the slots are filled in, because activation starts the
        // build. On an active object the build could run before there was anything to plan.
        o->SetActive(false);
        auto* path = o->AddComponent<RouteWaypoints>();
        path->city = "Square";
        path->from = from;
        path->to = to;
        path->via = std::move(via);
        o->SetActive(true);  // Awake builds it
        return path;
    }
    // Plans on the graph installed in SetUp, the one the component uses, so both lines can be
    // compared to the centimetre.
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
    // With three or more children there is at least one inner point, so the spacing check in the
    // loop has something to test.
    ASSERT_GE(t.childCount(), 3);
    // Every spacing metres, plus the end: ceil(length / spacing) + 1 points.
    int expected = static_cast<int>(std::ceil(route.line.length() / path->spacing)) + 1;
    // For example, 95 m at a spacing of 10 gives ceil(9.5) + 1 = 11 points: ten from 0 to 90 m and
    // one at the end.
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
        // The first point has none before it, and the last gap is whatever length remains, so
        // neither is held to the spacing.
        if (i > 0 && i + 1 < t.childCount()) {
            // This is the straight distance between two points, which is a little shorter than the
            // way along the line in a bend, hence the tolerance.
            EXPECT_NEAR(Vector3::Distance(p, t.GetChild(i - 1)->transform().position()),
                        path->spacing, 0.5f)
                << i;
        }
    }
    // Built once: asking again adds nothing.
    EXPECT_TRUE(path->Build());
    EXPECT_EQ(t.childCount(), expected);
}

TEST_F(RouteWaypointsTest, ViaSlotsArePassedInOrderLegByLeg) {
    RouteWaypoints* path = MakePath("WestStop/park", "EastStop/park", {"NorthStop/park"});
    ASSERT_TRUE(path->built());
    packages::Route first = Planned("WestStop/park", "NorthStop/park");
    packages::Route second = Planned("NorthStop/park", "EastStop/park");
    packages::Route direct = Planned("WestStop/park", "EastStop/park");
    ASSERT_TRUE(first.found && second.found && direct.found);
    const auto& t = path->transform();
    // As long as both legs together, so longer than the direct way.
    float legs = first.line.length() + second.line.length();
    // The detour has to be clearly longer than the direct way; otherwise a path that ignored the
    // via slot could still pass the count below.
    ASSERT_GT(legs, direct.line.length() + 50);
    int expected = static_cast<int>(std::ceil(legs / path->spacing)) + 1;
    // Off by one is allowed because joining the legs may change the length slightly, and a small
    // change can cross a multiple of the spacing. At a spacing of 10, 200 m gives 21 points and
    // 200.1 m gives 22.
    EXPECT_NEAR(t.childCount(), expected, 1);
    // Some point stands on the via slot, and the points lie on one leg or the
    // other (within a few centimetres where the join cuts the corner between them).
    Vector3 via = first.line.points().back();
    float nearest = 1e9f;
    for (int i = 0; i < t.childCount(); ++i) {
        Vector3 p = t.GetChild(i)->transform().position();
        nearest = std::min(nearest, Vector3::Distance(p, via));
        // A point belongs to one leg or the other, so only the nearer of the two lines counts.
        EXPECT_LT(std::min(first.line.Project(p).distance, second.line.Project(p).distance), 0.1f)
            << i;
    }
    // No point need fall exactly on the via slot, since the spacing runs on through the join, but
    // one has to come within a single spacing of it.
    EXPECT_LT(nearest, path->spacing);
    EXPECT_LT(Vector3::Distance(t.GetChild(t.childCount() - 1)->transform().position(),
                                second.line.points().back()),
              0.01f);
}

TEST_F(RouteWaypointsTest, AViaSlotWithNoWayIsOneErrorNamingThatLeg) {
    // Opened before MakePath, because the error is logged during the build that MakePath sets off.
    engine::LogCapture log;
    RouteWaypoints* path = MakePath("WestStop/park", "EastStop/park", {"Nowhere/park"});
    EXPECT_FALSE(path->built());
    EXPECT_EQ(path->transform().childCount(), 0);
    int said = 0;
    for (const auto& l : log.Lines())
        if (l.text.find("no way from 'WestStop/park' to 'Nowhere/park'") != std::string::npos)
            ++said;
    EXPECT_EQ(said, 1);
}

TEST_F(RouteWaypointsTest, AnUnknownSlotIsOneErrorAndAnEmptyPath) {
    engine::LogCapture log;
    RouteWaypoints* path = MakePath("WestStop/park", "Nowhere/park");
    EXPECT_FALSE(path->built());
    EXPECT_EQ(path->transform().childCount(), 0);
    int said = 0;
    // The text to find includes the name MakePath gives its object, so the error has to say which
    // object has the bad slot as well as which leg failed.
    for (const auto& l : log.Lines())
        if (l.text.find(
                "RouteWaypoints on 'Path': no way from 'WestStop/park' to 'Nowhere/park'") !=
            std::string::npos)
            ++said;
    EXPECT_EQ(said, 1);
}

}  // namespace
