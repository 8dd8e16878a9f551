/*
 * Checks what closes the small town off: the flat ground box, four walls round the graph's bounds
 * and the scenery mesh beyond them. The walls are probed with points just outside and further in,
 * the scenery by visiting the vertices each material uses. Both tests take the bounds from the
 * graph, so they follow the town if it changes size.
 */
#include "packages/roads/CityEdge.h"

#include <gtest/gtest.h>

#include "support/CityFixture.h"

namespace {

using engine::Vector3;
using testing_support::SmallTown;

TEST(CityEdgeTest, GroundUnderEverythingAndWallsRoundTheBounds) {
    const auto& town = SmallTown();
    const auto& g = town.geometry;
    const Vector3 lo = town.graph.boundsMin(), hi = town.graph.boundsMax();
    EXPECT_FLOAT_EQ(g.ground.center.y + g.ground.size.y * 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(g.ground.size.x, hi.x - lo.x);
    EXPECT_FLOAT_EQ(g.ground.size.z, hi.z - lo.z);
    ASSERT_EQ(g.edgeWalls.size(), 4u);
    // Walk round just outside the bounds: every point is inside a wall, from
    // below the ground to well above a bus.
    auto inWall = [&](const Vector3& p) {
        // Comparing offsets with half sizes works because the walls are tested without any yaw; a
        // point exactly on a face counts as inside.
        for (const auto& w : g.edgeWalls) {
            Vector3 d = p - w.center;
            if (std::fabs(d.x) <= w.size.x * 0.5f && std::fabs(d.z) <= w.size.z * 0.5f &&
                std::fabs(d.y) <= w.size.y * 0.5f)
                return true;
        }
        return false;
    };
    for (float t = 0; t <= 1; t += 0.01f)
        for (float y : {0.2f, 4.5f}) {
            // One t drives both x and z, so a single pass walks all four sides at once.
            float x = lo.x + (hi.x - lo.x) * t, z = lo.z + (hi.z - lo.z) * t;
            EXPECT_TRUE(inWall({x, y, hi.z + 0.5f}) && inWall({x, y, lo.z - 0.5f}) &&
                        inWall({hi.x + 0.5f, y, z}) && inWall({lo.x - 0.5f, y, z}))
                << "a gap in the wall at " << t;
        }
    // And nothing of the walls inside the city.
    for (const auto& w : g.edgeWalls)
        EXPECT_FALSE(inWall({w.center.x * 0.9f, 1, w.center.z * 0.9f}));
}

TEST(CityEdgeTest, HillsBeyondTheWallsAndTheSeaToTheSouth) {
    const auto& town = SmallTown();
    const auto& edge = town.geometry.edge;
    const Vector3 lo = town.graph.boundsMin(), hi = town.graph.boundsMax();
    ASSERT_FALSE(edge.empty());
    std::set<std::string> materials(edge.materials.begin(), edge.materials.end());
    for (const char* m : {"CityHill", "CitySea", "CityStoneWall"})
        EXPECT_TRUE(materials.count(m)) << m;
    float highest = 0;
    for (size_t s = 0; s < edge.materials.size(); ++s) {
        // Materials and submeshes run in parallel: entry s of one names the material of entry s of
        // the other.
        const auto& sm = edge.mesh->subMeshes[s];
        for (uint32_t k = 0; k < sm.indexCount; ++k) {
            const Vector3& p = edge.mesh->vertices[edge.mesh->indices[sm.firstIndex + k]].position;
            // The centimetre of slack lets scenery start exactly on the bounds.
            bool inside = p.x > lo.x + 0.01f && p.x < hi.x - 0.01f && p.z > lo.z + 0.01f &&
                          p.z < hi.z - 0.01f;
            EXPECT_FALSE(inside) << edge.materials[s] << " inside the city at " << p.x << ", "
                                 << p.z;
            if (edge.materials[s] == "CitySea") {
                EXPECT_LT(p.y, 0.0f);
                // South is towards smaller z, so the sea has to stay beyond the low z bound.
                EXPECT_LE(p.z, lo.z + 0.01f);
            }
            if (edge.materials[s] == "CityHill") highest = std::max(highest, p.y);
        }
    }
    EXPECT_GT(highest, 20.0f) << "hills, not a flat field";
}

}  // namespace
