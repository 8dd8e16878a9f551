/*
 * Checks the paint laid on the small town's roads: stop lines, give-way dashes, zebras, lane
 * lines, bay lines and bus stop boxes. Paint() builds the markings once from the town's graph and
 * places, with a callback that tells which points are carriageway, and the tests share that
 * result. Each painted piece is a quad of four corners, so the tests find a marking by where its
 * centre lies and how far it spans, not by its index. Expected places come from the road graph's
 * clearances or from the known layout of the town.
 */
#include "packages/roads/CityMarkings.h"

#include <gtest/gtest.h>

#include "support/CityFixture.h"

namespace {

using engine::Vector3;
using packages::CityMarkings;
using packages::CityPaint;
using packages::CityRegion;
using testing_support::FlatDistance;
using testing_support::SmallTown;

using Quad = std::array<Vector3, 4>;

// The mean of the four corners, which does not depend on their order or on the way the quad is
// turned.
Vector3 Centre(const Quad& q) {
    return (q[0] + q[1] + q[2] + q[3]) * 0.25f;
}

// The quad's extent along x and z.
Vector3 Span(const Quad& q) {
    // Starts from the first corner, so no sentinel values are needed. The result is an
    // axis-aligned size: a line lying diagonally reports more than its true width.
    float x0 = q[0].x, x1 = q[0].x, z0 = q[0].z, z1 = q[0].z;
    for (const Vector3& v : q) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        z0 = std::min(z0, v.z);
        z1 = std::max(z1, v.z);
    }
    return {x1 - x0, 0, z1 - z0};
}

const CityPaint& Paint() {
    // Built on first use and kept for the later tests. The callback asks the finished geometry, so
    // paint is held to the same regions that the tests look up.
    static const CityPaint paint = [] {
        const auto& town = SmallTown();
        return CityMarkings::Build(town.graph, town.places, [&](const Vector3& p) {
            return town.geometry.RegionAt(p) == CityRegion::Carriageway;
        });
    }();
    return paint;
}

int Count(const std::vector<Quad>& quads, Vector3 lo, Vector3 hi) {
    int n = 0;
    for (const Quad& q : quads) {
        Vector3 c = Centre(q);
        // Counts a quad by its centre, limits included, and ignores y. A long line with its centre
        // outside the box is not counted even where it passes through.
        n += c.x >= lo.x && c.x <= hi.x && c.z >= lo.z && c.z <= hi.z;
    }
    return n;
}

TEST(CityMarkingsTest, PaintLiesJustAboveTheAsphalt) {
    const auto& town = SmallTown();
    for (const Quad& q : Paint().white)
        for (const Vector3& v : q) {
            ASSERT_FLOAT_EQ(v.y, CityMarkings::kHeight);
            // All four corners are looked up, so a quad that hangs over a kerb at one end fails as
            // well.
            ASSERT_EQ(town.geometry.RegionAt(v), CityRegion::Carriageway)
                << "paint off the road at " << v.x << ", " << v.z;
        }
    EXPECT_GT(CityMarkings::kHeight, 0.005f);
    EXPECT_LT(CityMarkings::kHeight, 0.02f);
}

TEST(CityMarkingsTest, StopLinesCrossTheIncomingLanesWhereTheJunctionBegins) {
    const auto& g = SmallTown().graph;
    // Cross comes north into X: its lanes towards X are east of the middle.
    int x = g.FindJunction("X");
    // Cross is listed from south to north, so segment 0 is the arm that reaches X from the south.
    int southArm = g.roads()[g.FindRoad("Cross")].segments[0];
    float clear = g.JunctionClearance(x, southArm);
    bool found = false;
    for (const Quad& q : Paint().white) {
        Vector3 c = Centre(q), s = Span(q);
        // The line's middle lies 0.2 m beyond the clearance. It spans a single 3.5 m lane, less a
        // small margin, and that lane's middle is at x = 1.75, inside the 1 to 2.5 window.
        if (std::fabs(c.z + clear + 0.2f) < 0.05f && s.x > 3 && s.x < 3.5f && c.x > 1 && c.x < 2.5f)
            found = true;
    }
    EXPECT_TRUE(found) << "no stop line " << clear << " m south of X";
    // None across the lanes leaving the junction (west of the middle).
    EXPECT_EQ(Count(Paint().white, {-3.5f, 0, -clear - 0.45f}, {-0.5f, 0, -clear + 0.05f}), 0);
}

TEST(CityMarkingsTest, RoundaboutsGetDashedGiveWayLinesAndARingLine) {
    const auto& g = SmallTown().graph;
    int n = g.FindJunction("N");
    const auto& ring = g.junctions()[n];
    // Segment 1 of Cross is its next stretch north, the one that reaches the roundabout N from the
    // south.
    float clear = g.JunctionClearance(n, g.roads()[g.FindRoad("Cross")].segments[1]);
    // Two dashed lines across the lanes coming up from the south.
    int dashes = Count(Paint().white, {0, 0, 200 - clear - 1.2f}, {3.5f, 0, 200 - clear});
    EXPECT_GE(dashes, 6);
    for (const Quad& q : Paint().white) {
        Vector3 c = Centre(q);
        // The same strip as the count above, 1.2 m deep and one lane wide. One unbroken line would
        // span over 3 m along x, so the 0.7 m limit tells dashes from a solid line.
        if (c.x > 0 && c.x < 3.5f && c.z > 200 - clear - 1.2f && c.z < 200 - clear) {
            EXPECT_LT(Span(q).x, 0.7f) << "a give-way line is dashed";
        }
    }
    // And a dashed line round the middle of the ring.
    float mid = (ring.roundaboutRadius + ring.islandRadius) * 0.5f;
    int onCircle = 0;
    // A dash belongs to the ring line when its centre is within 10 cm of the circle midway between
    // the island and the outer edge.
    for (const Quad& q : Paint().white)
        onCircle += std::fabs(FlatDistance(Centre(q), ring.position) - mid) < 0.1f;
    EXPECT_GT(onCircle, 8);
}

TEST(CityMarkingsTest, ZebrasLieJustBeyondTheStopLinesWhereTheKerbsAreStraight) {
    const auto& town = SmallTown();
    const auto& g = town.graph;
    for (const auto& c : Paint().crossings) {
        const auto& road = g.roads()[c.road];
        EXPECT_FLOAT_EQ(c.across, road.width());
        EXPECT_FLOAT_EQ(c.along, CityMarkings::kCrossingWidth);
        // Kerb to kerb: just past each end the ground is raised.
        Vector3 right = packages::Polyline::RightOf(packages::Polyline::DirectionOfYaw(c.yaw));
        // Looks 0.3 m past each end: for a 7 m road that is 3.8 m either side of the middle.
        for (float side : {-1.0f, 1.0f})
            EXPECT_NE(town.geometry.RegionAt(c.center + right * (side * (c.across * 0.5f + 0.3f))),
                      CityRegion::Carriageway);
        // A negative junction marks a crossing in the middle of a block, which has no clearance to
        // compare with.
        if (c.junction < 0) continue;
        int seg = -1;
        for (int s : g.junctions()[c.junction].segments)
            if (g.segments()[s].road == c.road) seg = s;
        float clear = g.JunctionClearance(c.junction, seg);
        // Distance from the junction's middle to the near edge of the zebra. With a centre 12 m
        // away and 3 m along, that would be 10.5 m.
        float from = FlatDistance(c.center, g.junctions()[c.junction].position) - c.along * 0.5f;
        EXPECT_GE(from, clear + 0.5f) << g.junctions()[c.junction].name << " " << road.name;
        EXPECT_LE(from, clear + 12) << g.junctions()[c.junction].name << " " << road.name;
    }
    // X, E and the roundabout have every arm crossed; NE and SE only bend.
    int atX = 0, atBends = 0, midBlock = 0;
    for (const auto& c : Paint().crossings) {
        atX += c.junction == g.FindJunction("X");
        atBends += c.junction == g.FindJunction("NE") || c.junction == g.FindJunction("SE");
        if (c.junction < 0) {
            ++midBlock;
            // The mid-block zebra must sit on Main's centre line, 300 m from the road's start.
            EXPECT_LT(FlatDistance(c.center, g.PointOnRoad(g.FindRoad("Main"), 300, 0)), 0.01f);
        }
    }
    EXPECT_EQ(atX, 4);
    EXPECT_EQ(atBends, 0);
    EXPECT_EQ(midBlock, 1);
}

TEST(CityMarkingsTest, CentreAndLaneLinesFollowEachRoadsLanes) {
    // Main, four lanes: a double solid line in the middle, dashes between lanes.
    int solid = 0;
    for (const Quad& q : Paint().white) {
        Vector3 c = Centre(q), s = Span(q);
        // The double absolute value accepts both lines of the pair, at z = 0.18 and z = -0.18.
        // Dashes fail the 100 m length test.
        if (c.x > -150 && c.x < -50 && std::fabs(std::fabs(c.z) - 0.18f) < 0.01f && s.x > 100)
            ++solid;
    }
    EXPECT_EQ(solid, 2);
    // Main's lanes are 3.5 m wide, so z = 3.5 divides the two on the north side. Over 160 m, 13 to
    // 19 dashes means one about every 8 to 12 m.
    int dashes = Count(Paint().white, {-180, 0, 3.4f}, {-20, 0, 3.6f});
    EXPECT_GT(dashes, 12);
    EXPECT_LT(dashes, 20);
    // Back is one-way with two lanes: only the dashes between them, nothing at its edges.
    EXPECT_GT(Count(Paint().white, {30, 0, -200.1f}, {170, 0, -199.9f}), 10);
    // The wide band covers both lanes with their edges and contains the narrow one. Equal counts
    // therefore mean that no paint lies outside the middle strip.
    EXPECT_EQ(Count(Paint().white, {30, 0, -203.6f}, {170, 0, -196.5f}),
              Count(Paint().white, {30, 0, -200.1f}, {170, 0, -199.9f}));
    // Top bends at NE with nobody joining: its centre line runs on round the corner.
    int atCorner = 0;
    // Counts corners, not quads: each of the two pieces brings the two corners of its end to the
    // bend, which makes four.
    for (const Quad& q : Paint().white)
        for (const Vector3& v : q) atCorner += FlatDistance(v, {200, 0, 200}) < 0.2f;
    EXPECT_EQ(atCorner, 4) << "the line's two pieces meet at the bend";
}

TEST(CityMarkingsTest, PlacesGetTheirBayLinesAndBusStopsTheirBox) {
    const auto& town = SmallTown();
    const auto& lot = town.places[static_cast<size_t>(town.graph.FindPlace("Lot"))];
    ASSERT_EQ(lot.markings.size(), 12u);
    for (const auto& m : lot.markings) {
        bool painted = false;
        // Matches a bay line by its first corner to within 0.1 mm, so the paint must keep the
        // corner order the place layout gave it.
        for (const Quad& q : Paint().white) painted |= FlatDistance(q[0], m[0]) < 1e-4f;
        EXPECT_TRUE(painted);
    }
    Vector3 park =
        town.places[static_cast<size_t>(town.graph.FindPlace("Stop"))].Slot("park")->pose.position;
    // The window is 6 m by 16 m around the parking pose, and the box is made of four quads, one
    // for each side.
    EXPECT_EQ(Count(Paint().yellow, park - Vector3{3, 0, 8}, park + Vector3{3, 0, 8}), 4);
}

}  // namespace
