/*
 * Checks that cutting a mesh into square cells reorders its triangles into clusters without losing
 * or changing any. AddSquare builds the input, and Triangles takes copies of the index triples, so
 * that the order before the cut can be compared with the order after it.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using engine::Mesh;
using engine::Vector3;

// A flat square of side 2 round (x, z), two triangles facing up.
void AddSquare(Mesh& m, float x, float z) {
    // The index of this square's first corner, read before the corners go in; the pattern below
    // counts from it.
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (auto [dx, dz] :
         std::array<std::pair<float, float>, 4>{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}) {
        Mesh::Vertex v;
        v.position = {x + dx, 0, z + dz};
        m.vertices.push_back(v);
    }
    for (uint32_t i : {0u, 3u, 2u, 0u, 2u, 1u}) m.indices.push_back(base + i);
}

using Triangle = std::array<uint32_t, 3>;
// Copies the triples out, so the result survives the reordering of m.indices. The count must be a
// multiple of 3.
std::vector<Triangle> Triangles(const Mesh& m, uint32_t first, uint32_t count) {
    std::vector<Triangle> out;
    for (uint32_t i = first; i < first + count; i += 3)
        out.push_back({m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    return out;
}

TEST(MeshTest, CuttingIntoCellsRegroupsEachSlotsTrianglesBySquare) {
    Mesh m;
    // Slot 0: squares in two cells of 50 m, given in mixed order.
    for (float x : {5.0f, 120.0f, 15.0f, 130.0f, 25.0f}) AddSquare(m, x, 5);
    // Slot 1: one square far up the z axis.
    AddSquare(m, 5, 140);
    // Five squares of 6 indices make 30 for slot 0, and the last square's 6 follow as slot 1.
    m.subMeshes = {{0, 30}, {30, 6}};
    const std::vector<Triangle> before = Triangles(m, 0, 36);
    uint64_t version = m.version();
    m.CutIntoCells(50);

    EXPECT_GT(m.version(), version) << "the renderer uploads it again";
    ASSERT_EQ(m.clusters.size(), 3u);
    struct Want {
        int subMesh;
        uint32_t first, count;
        float minX, maxX;
    };
    // Slot 0 splits into the squares at 5, 15 and 25 (18 indices, x 4 to 26) and those at 120 and
    // 130 (12 indices from 18, x 119 to 131). Slot 1 keeps its range from 30, so triangles do not
    // move between slots.
    const Want want[] = {{0, 0, 18, 4, 26}, {0, 18, 12, 119, 131}, {1, 30, 6, 4, 6}};
    for (size_t k = 0; k < 3; ++k) {
        const Mesh::Cluster& c = m.clusters[k];
        EXPECT_EQ(c.subMesh, want[k].subMesh) << k;
        EXPECT_EQ(c.firstIndex, want[k].first) << k;
        EXPECT_EQ(c.indexCount, want[k].count) << k;
        // Its sphere holds every corner of its triangles, and no more than its squares.
        for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
            const Vector3& p = m.vertices[m.indices[i]].position;
            EXPECT_LE((p - c.center).Magnitude(), c.radius + 1e-3f) << k;
            EXPECT_GE(p.x, want[k].minX) << k;
            EXPECT_LE(p.x, want[k].maxX) << k;
        }
    }
    // The same triangles, each square's in the order given.
    std::vector<Triangle> after = Triangles(m, 0, 36);
    EXPECT_EQ(after[0], before[0]);
    // Each square is two triangles. The one at x 15 was added third, so its first triangle was
    // number 4 and is now number 2.
    EXPECT_EQ(after[2], before[4]) << "the square at x 15 follows the one at x 5";
    // Three near squares fill triangles 0 to 5, so the far cell begins at 6 with the square added
    // second, at x 120.
    EXPECT_EQ(after[6], before[2]) << "the first square of the far cell";
    // Sorting both lists takes the order of triangles out of the comparison. The corners within a
    // triple are not sorted, so a changed winding would still fail.
    std::sort(after.begin(), after.end());
    std::vector<Triangle> sorted = before;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(after, sorted);
}

TEST(MeshTest, CuttingAnEmptyMeshOrWithNoCellSizeMakesNoClusters) {
    Mesh empty;
    empty.CutIntoCells(50);
    EXPECT_TRUE(empty.clusters.empty());
    Mesh m;
    AddSquare(m, 0, 0);
    m.subMeshes = {{0, 6}};
    // A cell size of 0 makes no clusters, and the same mesh can still be cut afterwards with a
    // real size.
    m.CutIntoCells(0);
    EXPECT_TRUE(m.clusters.empty());
    m.CutIntoCells(50);
    // The square reaches from -1 to 1 on both axes and still ends up in one cluster.
    ASSERT_EQ(m.clusters.size(), 1u);
    EXPECT_EQ(m.clusters[0].indexCount, 6u);
}

}  // namespace
