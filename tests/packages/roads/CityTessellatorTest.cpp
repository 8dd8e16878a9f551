/*
 * Checks that regions are filled with triangles that cover them exactly and face up. Each case is
 * filled at a given height, and Measure() turns the triangles into a total area, a facing flag and
 * a list of centres. Those three results are then held against the region itself.
 */
#include "packages/roads/CityTessellator.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using packages::CityPaths;
using packages::CityPolygons;
using packages::CityTessellator;
using packages::CityTriangles;

struct Filled {
    double area = 0;
    bool allUp = true;
    std::vector<Vector3> centres;
};

// Reads the indices three at a time. The y part of the cross product is twice the triangle's area
// on the ground, positive when the triangle faces up. A triangle with no area counts as not facing
// up.
Filled Measure(const CityTriangles& t) {
    Filled f;
    for (size_t i = 0; i < t.triangles.size(); i += 3) {
        const Vector3& a = t.vertices[static_cast<size_t>(t.triangles[i])];
        const Vector3& b = t.vertices[static_cast<size_t>(t.triangles[i + 1])];
        const Vector3& c = t.vertices[static_cast<size_t>(t.triangles[i + 2])];
        Vector3 n = Vector3::Cross(b - a, c - a);
        f.allUp &= n.y > 0;
        f.area += 0.5 * std::fabs(n.y);
        f.centres.push_back((a + b + c) / 3.0f);
    }
    return f;
}

TEST(CityTessellatorTest, FillsRegionsWithHolesFacingUp) {
    struct Case {
        const char* what;
        CityPaths region;
        double area;
    };
    // The areas are worked by hand: 100 - 16 = 84, 4 + 9 = 13, and 12 + 8 = 20 for the L. The disc
    // is compared with its own polygon, so the loss from cutting its arc into straight pieces does
    // not matter.
    const std::vector<Case> cases = {
        {"square with a hole",
         CityPolygons::Difference(CityPolygons::Rect(0, 0, 10, 10), CityPolygons::Rect(3, 3, 7, 7)),
         84},
        {"two pieces",
         CityPolygons::Union(CityPolygons::Rect(0, 0, 2, 2), CityPolygons::Rect(5, 0, 8, 3)), 13},
        {"an L",
         CityPolygons::Polygon({{0, 0, 0}, {6, 0, 0}, {6, 0, 2}, {2, 0, 2}, {2, 0, 6}, {0, 0, 6}}),
         20},
        {"a disc", CityPolygons::Disc({0, 0, 0}, 5),
         CityPolygons::Area(CityPolygons::Disc({0, 0, 0}, 5))},
    };
    for (const Case& c : cases) {
        CityTriangles t = CityTessellator::Fill(c.region, 0.15f);
        Filled f = Measure(t);
        // The area alone could hide a gap made up for by a triangle outside, so the centres are
        // checked against the region too.
        EXPECT_NEAR(f.area, c.area, 1e-3) << c.what;
        EXPECT_TRUE(f.allUp) << c.what;
        for (const Vector3& v : t.vertices) EXPECT_FLOAT_EQ(v.y, 0.15f) << c.what;
        for (const Vector3& centre : f.centres)
            EXPECT_TRUE(CityPolygons::Contains(c.region, centre))
                << c.what << ": a triangle outside";
    }
    // A region without paths is valid input and gives no triangles.
    EXPECT_TRUE(CityTessellator::Fill({}, 0).triangles.empty());
}

}  // namespace
