/*
 * Checks the built geometry of a small test town and the shapes it is made of. Points are looked
 * up in the shared SmallTown build by region and by tile, box and crossing corners are worked out
 * from hand-made values, and the reported triangle total is compared with a sum over the meshes.
 * The shared town is read and not changed.
 */
#include "packages/roads/CityGeometry.h"

#include <gtest/gtest.h>

#include "support/CityFixture.h"

namespace {

using engine::Vector3;
using packages::CityBox;
using packages::CityRegion;
using testing_support::SmallTown;

TEST(CityGeometryTest, TellsWhatCoversAPoint) {
    const auto& g = SmallTown().geometry;
    struct Case {
        Vector3 p;
        CityRegion r;
    };
    const std::vector<Case> cases = {
        {{-100, 0, 0}, CityRegion::Carriageway},   // the middle of Main
        {{-100, 0, -7.1f}, CityRegion::Kerb},      // Main's south kerb
        {{-100, 0, -9}, CityRegion::Pavement},     // its pavement
        {{-100, 0, -40}, CityRegion::Block},       // behind it
        {{0, 0, 200}, CityRegion::Island},         // the roundabout's middle
        {{0, 0, 185}, CityRegion::Carriageway},    // its ring
        {{-400, 0, 0}, CityRegion::Outside},       // beyond the bounds
        {{299.9f, 0, 299.9f}, CityRegion::Block},  // the far corner, in the last tile
    };
    for (const Case& c : cases) EXPECT_EQ(g.RegionAt(c.p), c.r) << c.p.x << ", " << c.p.z;
    EXPECT_EQ(g.TileAt({-400, 0, 0}), nullptr);
    // Nine tiles in three columns count from zero, so a point 10 m from the middle of the town
    // lies in column 1, row 1.
    const packages::CityTile* t = g.TileAt({10, 0, -10});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->column, 1);
    EXPECT_EQ(t->row, 1);
    EXPECT_EQ(g.columns, 3);
    EXPECT_EQ(g.tiles.size(), 9u);
}

TEST(CityGeometryTest, BoxesAndCrossingsKnowTheirCorners) {
    CityBox b{{10, 2, 0}, {4, 4, 2}, 90};
    // The footprint lies at the centre height less half the box height: 2 - 4 / 2 = 0.
    auto fp = b.Footprint();
    // A quarter turn: 4 m wide along -z/+z, 2 m deep along x, at its bottom.
    float minZ = 1e9f, maxZ = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (const Vector3& v : fp) {
        EXPECT_FLOAT_EQ(v.y, 0);
        minZ = std::min(minZ, v.z);
        maxZ = std::max(maxZ, v.z);
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR(maxZ - minZ, 4, 1e-4f);
    EXPECT_NEAR(maxX - minX, 2, 1e-4f);
    packages::CityCrossing c;
    c.center = {0, 0, 0};
    c.yaw = 0;
    c.across = 7;
    c.along = 3;
    auto corners = c.Corners();
    // The order of the corners is left open by taking absolute values: 7 m across gives 3.5 on x,
    // 3 m along gives 1.5 on z.
    EXPECT_NEAR(std::fabs(corners[0].x), 3.5f, 1e-4f);
    EXPECT_NEAR(std::fabs(corners[0].z), 1.5f, 1e-4f);
}

TEST(CityGeometryTest, CountsTheTrianglesOfEveryMesh) {
    const auto& g = SmallTown().geometry;
    size_t sum = g.edge.mesh->triangleCount();
    // A tile may lack some kinds of surface, so a mesh is followed only after empty() has ruled
    // that out.
    for (const auto& t : g.tiles)
        for (const auto* m : {&t.asphalt, &t.markings, &t.kerbs, &t.pavements, &t.blocks,
                              &t.buildings, &t.dressing, &t.breakablesLook})
            if (!m->empty()) sum += m->mesh->triangleCount();
    for (const auto& place : g.furniture)
        for (const auto& f : place)
            for (const auto& p : f.parts) sum += p.mesh.mesh->triangleCount();
    EXPECT_EQ(g.TriangleCount(), sum);
    EXPECT_GT(sum, 10000u);
}

}  // namespace
