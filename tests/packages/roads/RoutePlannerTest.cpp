/*
 * Checks planned routes: that they end on their slots, keep to one-way streets, take the
 * roundabout the right way round, choose the quicker lanes and explain failures. The tests on the
 * large city share one graph built once for the suite, while the others build their own. Each test
 * asks a planner for a route and then examines what it carries, such as the line's points, the
 * edges, the road names and the speeds held per point.
 */
#include "packages/roads/RoutePlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "support/TestCity.h"

namespace {

using engine::Vector3;
using packages::LaneGraph;
using packages::LaneKind;
using packages::PlaceLayout;
using packages::Polyline;
using packages::Route;
using packages::RoutePlanner;

// Compares directions rather than raw numbers, so headings on either side of the wrap, such as 359
// and 1 degrees, come out close together. The absolute value drops which way the turn goes.
float YawGap(float a, float b) {
    return std::fabs(
        Polyline::TurnBetween(Polyline::DirectionOfYaw(a), Polyline::DirectionOfYaw(b)));
}

// The route's edges are indices into the graph's edge list, so g has to be the graph the route was
// planned on.
bool Uses(const LaneGraph& g, const Route& r, LaneKind kind) {
    return std::any_of(r.edges.begin(), r.edges.end(),
                       [&](int e) { return g.edges()[e].kind == kind; });
}

class RoutePlannerCity : public ::testing::Test {
protected:
    // Built once and shared through a static pointer, so a test that changed the graph would
    // affect the ones that run after it.
    static void SetUpTestSuite() { city_ = new LaneGraph(testcity::City()); }
    static void TearDownTestSuite() {
        delete city_;
        city_ = nullptr;
    }
    static LaneGraph* city_;
};
LaneGraph* RoutePlannerCity::city_ = nullptr;

TEST_F(RoutePlannerCity, EveryDrivingSlotCanBeReachedFromTheTerminalAndEndsOnItsPose) {
    RoutePlanner planner(*city_);
    int slots = 0;
    for (const PlaceLayout& place : city_->places()) {
        for (const auto& slot : place.slots) {
            // A slot that doesn't join any lane can't be driven to, so it is no destination.
            if (slot.reach.kind == packages::LaneJoin::Kind::None) continue;
            std::string ref = place.name + "/" + slot.name;
            if (place.name == "BusTerminal") continue;  // where it starts
            ++slots;
            Route r = planner.Between("BusTerminal/bay1", ref);
            ASSERT_TRUE(r.found) << ref << ": " << r.error;
            const auto& pts = r.line.points();
            EXPECT_LT(Polyline::FlatDistance(pts.back(), slot.pose.position), 0.01f) << ref;
            // Arriving along the slot's heading.
            EXPECT_LT(YawGap(Polyline::YawOf(r.line.DirectionAt(r.length)), slot.pose.yaw), 1.5f)
                << ref;
            // The route reports the slot's own position exactly, while the last point of the line
            // is only held to within a centimetre above.
            EXPECT_EQ(r.end.position, slot.pose.position);
            ASSERT_EQ(r.advised.size(), pts.size());
            ASSERT_EQ(r.speedLimit.size(), pts.size());
            for (size_t i = 0; i < pts.size(); ++i) ASSERT_LE(r.advised[i], r.speedLimit[i]);
            // Points a metre apart or a little less.
            float spacing = r.length / static_cast<float>(pts.size() - 1);
            // There is one gap fewer than there are points. A line of 100.5 m with 102 points has
            // 101 gaps of about 0.995 m, which passes.
            EXPECT_GT(spacing, 0.9f) << ref;
            EXPECT_LE(spacing, 1.0f) << ref;
        }
    }
    // Guards against the loop passing because it met hardly any slots.
    EXPECT_GT(slots, 80);
}

TEST_F(RoutePlannerCity, FromEverySlotButTheParkingBaysThereIsAWayBack) {
    RoutePlanner planner(*city_);
    for (const PlaceLayout& place : city_->places()) {
        for (const auto& slot : place.slots) {
            if (slot.reach.kind == packages::LaneJoin::Kind::None) continue;
            std::string ref = place.name + "/" + slot.name;
            Route r = planner.Between(ref, "BusTerminal/bay1");
            // A bay is a dead end: leaving it takes reversing, which routes never do.
            bool bay = place.kind == "carpark" && slot.name != "entry";
            // Cuts both ways: a parking bay must fail and any other slot must succeed, a car
            // park's entry included.
            EXPECT_EQ(r.found, !bay) << ref << ": " << r.error;
            if (bay) {
                EXPECT_NE(r.error.find("no legal route from lot lane"), std::string::npos);
            }
        }
    }
}

TEST_F(RoutePlannerCity, TheOneWayStreetIsNeverDrivenBackwards) {
    RoutePlanner planner(*city_);
    // ChurchLane lies 500 m north of ChurchSquare on the northbound ChurchStreet.
    Route r = planner.Between("ChurchLane/park", "ChurchSquare/park");
    ASSERT_TRUE(r.found) << r.error;
    EXPECT_GT(r.length, 900.0f);  // round the block, not 500 m back down the street
    const auto& pts = r.line.points();
    int onChurch = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        // The street runs along x = -250, so this accepts points up to 6 m to either side of it.
        bool alongStreet = std::fabs(pts[i].x + 250) < 6;
        // Distance to the nearest multiple of 250 in z, where cross streets may meet this one. A
        // point at z = 260 gives 10 and is skipped, since the route may be turning there; one at z
        // = 400 gives 100 and is checked.
        float toRow = std::fabs(std::remainder(pts[i].z, 250.0f));
        if (!alongStreet || toRow < 30) continue;
        ++onChurch;
        // Points lie about a metre apart, so gaining more than half a metre in z means the step
        // goes mainly north.
        EXPECT_GT(pts[i].z - pts[i - 1].z, 0.5f) << "heading south at z=" << pts[i].z;
    }
    EXPECT_GT(onChurch, 50);
    // The points near the cross streets were skipped above, so the edges are checked too, which
    // covers the street over its whole length.
    for (int e : r.edges) {
        const auto& edge = city_->edges()[e];
        if (edge.road == city_->roads().FindRoad("ChurchStreet")) {
            EXPECT_TRUE(edge.forward);
        }
    }
}

TEST_F(RoutePlannerCity, ALeftAtTheRoundaboutGoesThreeQuartersRoundCounterClockwise) {
    RoutePlanner planner(*city_);
    // North up KingsAvenue, west along HighStreet, south down MillRoad.
    Route r = planner.Between("KingsGate/park", "FuelWest/pump1");
    ASSERT_TRUE(r.found) << r.error;
    EXPECT_EQ(r.roads, (std::vector<std::string>{"KingsAvenue", "HighStreet", "MillRoad"}));
    EXPECT_TRUE(Uses(*city_, r, LaneKind::Ring));
    // The angle swept round the roundabout's middle (0, 0) while on it.
    float swept = 0;
    const auto& pts = r.line.points();
    for (size_t i = 1; i < pts.size(); ++i) {
        // A step counts only if both of its ends are within 30 m of the middle. That takes in the
        // ring lane at 24.5 m and leaves out the straight roads beyond.
        if (Polyline::FlatDistance(pts[i], {}) > 30 || Polyline::FlatDistance(pts[i - 1], {}) > 30)
            continue;
        float a = std::atan2(pts[i - 1].z, pts[i - 1].x), b = std::atan2(pts[i].z, pts[i].x);
        // The remainder keeps each step between minus and plus half a turn. Crossing the atan2
        // seam from 179 to -179 degrees thus adds 2 degrees instead of taking away 358. Positive
        // steps run counter-clockwise, from x towards z.
        swept += std::remainder(b - a, 2 * std::numbers::pi_v<float>);
    }
    // Entering from the south at -90 degrees and leaving to the west at 180 makes 270
    // counter-clockwise. The wrong way round would give about -90, so the sign matters as well as
    // the size. The tolerance leaves room for the curves in and out.
    EXPECT_NEAR(swept * 180 / std::numbers::pi_v<float>, 270.0f, 25.0f);
}

TEST_F(RoutePlannerCity, AdvisedSpeedsFollowTheLimitsAndSlowForCurves) {
    RoutePlanner planner(*city_);
    RoutePlanner::Options options;
    // Set here so that the expected cornering speeds below don't hang on the default.
    options.lateralAccel = 2.5f;
    Route r = planner.Between("KingsGate/park", "FuelWest/pump1", options);
    ASSERT_TRUE(r.found) << r.error;
    EXPECT_FLOAT_EQ(r.lateralAccel, 2.5f);
    const auto& pts = r.line.points();
    float ring = 1.0f / ((32.0f + 17.0f) * 0.5f);  // the ring lane runs midway across it
    int onRing = 0, straight = 0;
    auto onTheRing = [&](size_t i) {
        return std::fabs(Polyline::FlatDistance(pts[i], {}) - 24.5f) < 0.05f;
    };
    for (size_t i = 0; i < pts.size(); ++i) {
        // Well inside the ring's part of the route (the curvature looks 6 m either side).
        if (i >= 7 && i + 7 < pts.size() && onTheRing(i - 7) && onTheRing(i) && onTheRing(i + 7)) {
            ++onRing;
            EXPECT_NEAR(r.curvature[i], ring, ring * 0.1f);
            // Cornering speed is the root of acceleration over curvature, in metres per second,
            // and 3.6 turns it into km/h. With a radius of 24.5 m that is the root of 61.25, about
            // 7.8 m/s or 28 km/h, well under the limits of 50 and 60.
            EXPECT_NEAR(r.advised[i], std::sqrt(2.5f / r.curvature[i]) * 3.6f, 0.01f);
        }
        if (r.curvature[i] == 0) {
            ++straight;
            // Exact equality: a point without curvature keeps the full limit even just before a
            // bend. The advised speeds therefore include no braking distance, and a driver has to
            // look ahead for slower points.
            EXPECT_EQ(r.advised[i], r.speedLimit[i]);
        }
    }
    EXPECT_GT(onRing, 20);
    EXPECT_GT(straight, 300);
    // KingsAvenue is a 60 road, MillRoad a 50 one.
    EXPECT_EQ(r.speedLimit.front(), 60.0f);
    // Points are at most a metre apart, so this one lies no more than 39 m before the end.
    EXPECT_EQ(r.speedLimit[pts.size() - 40], 50.0f);
}

TEST(RoutePlannerTest, TheQuickestWayChangesLaneRatherThanGoingRoundTheBlock) {
    LaneGraph g = testcity::SquareTown();
    RoutePlanner planner(g);
    // In Avenue's kerb lane heading north; WestStop needs a left turn at M.
    Route left = planner.Plan({{5.25f, 0, -120}, 0}, "WestStop");
    ASSERT_TRUE(left.found) << left.error;
    // Short enough to rule out a trip round the block, which would also reach the stop without a
    // lane change.
    EXPECT_LT(left.length, 260.0f);
    EXPECT_TRUE(Uses(g, left, LaneKind::LaneChange));
    EXPECT_EQ(left.roads, (std::vector<std::string>{"Avenue", "Cross"}));
    // EastStop is a right turn from the kerb lane, no change needed.
    Route right = planner.Plan({{5.25f, 0, -120}, 0}, "EastStop");
    ASSERT_TRUE(right.found) << right.error;
    EXPECT_FALSE(Uses(g, right, LaneKind::LaneChange));
    EXPECT_LT(right.length, left.length);
    // Its turn runs round the corner from Cross's stop line to Avenue's kerb
    // lane, 5.25 m out from Avenue's middle.
    const auto& roads = g.roads();
    int cross = roads.roads()[roads.FindRoad("Cross")].segments[1];
    float radius = roads.JunctionClearance(roads.FindJunction("M"), cross) - 5.25f;
    // Curvature is one over the radius, so the greatest value marks the tightest bend; 0.1 would
    // mean 10 m. This route has no lane change, so the turn at M is what it measures.
    float tightest = *std::max_element(right.curvature.begin(), right.curvature.end());
    EXPECT_NEAR(1.0f / tightest, radius, radius * 0.05f);
}

TEST(RoutePlannerTest, NoRouteIsAFailureThatSaysWhy) {
    LaneGraph town = testcity::SquareTown();
    LaneGraph city = testcity::City();
    RoutePlanner inTown(town), inCity(city);
    struct Case {
        RoutePlanner* planner;
        packages::RoadPose from;
        const char* to;
        const char* error;
    };
    // The cases fail at successive stages: an unknown place, an unknown slot, a slot that isn't
    // driven to, a start with no lane near it, and a start beside a lane that runs the other way.
    const Case cases[] = {
        {&inTown, {{5.25f, 0, -120}, 0}, "Nowhere", "no place named 'Nowhere'"},
        {&inTown, {{5.25f, 0, -120}, 0}, "EastStop/pump9", "place 'EastStop' has no slot 'pump9'"},
        {&inTown,
         {{5.25f, 0, -120}, 0},
         "EastStop/wait1",
         "'EastStop/wait1' is not a place a vehicle drives to"},
        {&inTown, {{100, 0, 100}, 0}, "EastStop", "no lane within 25 m of (100, 100)"},
        // Heading south on the northbound one-way street.
        {&inCity, {{-251, 0, 100}, 180}, "MarketNorth", "runs the way it faces (heading 180°)"},
    };
    for (const Case& c : cases) {
        Route r = c.planner->Plan(c.from, c.to);
        EXPECT_FALSE(r.found) << c.to;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // A failed route carries no points, so code that uses the line has to check found first.
        EXPECT_TRUE(r.line.empty());
    }
}

TEST(RoutePlannerTest, AStartAlreadyAtTheSlotGivesAShortRoute) {
    LaneGraph g = testcity::SquareTown();
    RoutePlanner planner(g);
    const auto* slot = PlaceLayout::Find(g.places(), "EastStop");
    ASSERT_NE(slot, nullptr);
    // Starts on the target's own pose. The planner has to see that it has arrived, not send the
    // vehicle round to come back to the same spot.
    Route r = planner.Plan(slot->pose, "EastStop");
    ASSERT_TRUE(r.found) << r.error;
    EXPECT_LT(r.length, 1.0f);
}

}  // namespace
