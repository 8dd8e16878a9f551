/*
 * Checks the area arithmetic beneath the city's outlines: joining, cutting, growing and widening
 * regions, splitting them into pieces and asking whether a point is inside. A region is a set of
 * paths on the ground plane, and a hole is a path of its own in that set. Most tests compare an
 * area with one worked out by hand, then probe points just either side of an edge.
 */
#include "packages/roads/CityPolygons.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using engine::Vector3;
using packages::CityPaths;
using packages::CityPolygons;

TEST(CityPolygonsTest, UnionsDifferencesAndIntersectionsOfSquares) {
    // Two 10 by 10 squares that share a 5 by 10 strip: 100 + 100 - 50 = 150 joined, 50 shared, and
    // 50 left of the first.
    CityPaths a = CityPolygons::Rect(0, 0, 10, 10), b = CityPolygons::Rect(5, 0, 15, 10);
    EXPECT_NEAR(CityPolygons::Area(CityPolygons::Union(a, b)), 150.0, 1e-6);
    EXPECT_NEAR(CityPolygons::Area(CityPolygons::Intersection(a, b)), 50.0, 1e-6);
    EXPECT_NEAR(CityPolygons::Area(CityPolygons::Difference(a, b)), 50.0, 1e-6);
    // Overlapping parts of one set are merged by a union of that set alone.
    CityPaths both = a;
    // Plain concatenation leaves the shared strip covered twice until the union merges it.
    both.insert(both.end(), b.begin(), b.end());
    EXPECT_NEAR(CityPolygons::Area(CityPolygons::Union(both)), 150.0, 1e-6);
}

TEST(CityPolygonsTest, OffsetsRoundTheCornersAndWidenedLinesEndSquare) {
    CityPaths sq = CityPolygons::Rect(0, 0, 10, 10);
    // Arcs are cut into straight pieces at most 3 cm inside the true circle.
    auto arcLoss = [](double radius) { return 2 * std::numbers::pi * radius * 0.03; };
    // Grown by 1 m: the sides move out, the corners become quarter circles.
    EXPECT_NEAR(CityPolygons::Area(CityPolygons::Offset(sq, 1)), 100 + 40 + std::numbers::pi,
                arcLoss(1));
    // Shrinking takes 1 m off each side: 8 by 8 is 64, exact because inward corners stay sharp.
    EXPECT_NEAR(CityPolygons::Area(CityPolygons::Offset(sq, -1)), 64.0, 1e-6);
    // The second argument is half the width, so 100 m by 7 m gives 700. The ends are cut square at
    // the line's end points, which is why x = -0.1 is already outside.
    CityPaths road = CityPolygons::Widen({{{0, 0, 0}, {100, 0, 0}}}, 3.5);
    EXPECT_NEAR(CityPolygons::Area(road), 700.0, 1e-6);
    EXPECT_TRUE(CityPolygons::Contains(road, {0.1f, 0, 3.4f}));
    EXPECT_FALSE(CityPolygons::Contains(road, {-0.1f, 0, 0}));
    EXPECT_FALSE(CityPolygons::Contains(road, {50, 0, 3.6f}));
    // The true area is about 314.16 and the allowance for radius 10 is about 1.88.
    EXPECT_NEAR(CityPolygons::Area(CityPolygons::Disc({5, 0, 5}, 10)), std::numbers::pi * 100,
                arcLoss(10));
}

TEST(CityPolygonsTest, PiecesKeepTheirHolesAndPointsInHolesAreOutside) {
    CityPaths ring =
        CityPolygons::Difference(CityPolygons::Rect(0, 0, 10, 10), CityPolygons::Rect(3, 3, 7, 7));
    CityPaths island = CityPolygons::Rect(20, 0, 22, 2);
    CityPaths both = CityPolygons::Union(ring, island);
    auto pieces = CityPolygons::Pieces(both);
    ASSERT_EQ(pieces.size(), 2u);
    // The order of the pieces is not relied on: the one with two paths, outline and hole, is
    // looked up first.
    size_t withHole = pieces[0].size() == 2 ? 0 : 1;
    EXPECT_EQ(pieces[withHole].size(), 2u);
    EXPECT_EQ(pieces[1 - withHole].size(), 1u);
    // The 10 by 10 square less its 4 by 4 hole: 100 - 16 = 84.
    EXPECT_NEAR(CityPolygons::Area(pieces[withHole]), 84.0, 1e-6);
    EXPECT_TRUE(CityPolygons::Contains(both, {1, 0, 1}));
    EXPECT_FALSE(CityPolygons::Contains(both, {5, 0, 5}));
    EXPECT_TRUE(CityPolygons::Contains(both, {21, 0, 1}));
    EXPECT_FALSE(CityPolygons::Contains(both, {15, 0, 1}));
}

TEST(CityPolygonsTest, PointsAreWholeMillimetres) {
    // x and z become millimetres and y is dropped: 1.0004 m is 1000.4 mm, rounded to 1000. The way
    // back needs the height passed in.
    EXPECT_EQ(CityPolygons::ToPoint({1.0004f, 0, -2.5f}), (packages::CityPoint{1000, -2500}));
    Vector3 back = CityPolygons::ToVector({1234, -5678}, 0.15f);
    EXPECT_FLOAT_EQ(back.x, 1.234f);
    EXPECT_FLOAT_EQ(back.y, 0.15f);
    EXPECT_FLOAT_EQ(back.z, -5.678f);
    // Either winding gives the same region.
    CityPaths cw = CityPolygons::Polygon({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}});
    CityPaths ccw = CityPolygons::Polygon({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}});
    EXPECT_NEAR(CityPolygons::Area(cw), 16.0, 1e-6);
    EXPECT_NEAR(CityPolygons::Area(ccw), 16.0, 1e-6);
}

}  // namespace
