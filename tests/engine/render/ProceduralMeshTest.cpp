/*
 * Builds meshes from MeshSpec values and checks that they are fit to draw. A table pairs a spec of
 * each shape with the bounds it should fill, and one parameterised test builds each row and checks
 * its index ranges, bounds, winding and normals. Separate tests cover the spec's key, the lookup
 * of shapes by name, and sizes that make no sense. The test names come from ShapeName, so a new
 * row needs a shape whose name is not yet in the table.
 */
#include "engine/render/ProceduralMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Mesh;
using engine::MeshShape;
using engine::MeshSpec;
using engine::ProceduralMesh;
using engine::Vector3;

struct ShapeCase {
    MeshSpec desc;
    // Box and Sphere are centred on the origin, so a Box of 2 x 1 x 4 spans half its size each
    // way. Some shapes reach past their size: the Shelter of 3.6 x 2.4 x 1.5 is expected 0.1 wider
    // on each side (1.8 + 0.1 = 1.9) and 0.1 taller.
    Vector3 min, max;  // expected bounds
};

// Every shape, with the bounds its parameters promise (upright ones stand on y = 0).
const ShapeCase kCases[] = {
    {{MeshShape::Box, {2, 1, 4}}, {-1, -0.5f, -2}, {1, 0.5f, 2}},
    {{MeshShape::RoundedBox, {2.5f, 2.5f, 11.6f}, 0.25f, 2},
     {-1.25f, -1.25f, -5.8f},
     {1.25f, 1.25f, 5.8f}},
    {{MeshShape::Cylinder, {1, 3, 1}, 0.5f, 12}, {-0.5f, 0, -0.5f}, {0.5f, 3, 0.5f}},
    {{MeshShape::Wheel, {0.34f, 1, 1}, 0.5f, 18}, {-0.1836f, -0.5f, -0.5f}, {0.1836f, 0.5f, 0.5f}},
    {{MeshShape::Capsule, {1, 1.8f, 1}, 0.3f, 12}, {-0.3f, 0, -0.3f}, {0.3f, 1.8f, 0.3f}},
    {{MeshShape::Sphere, {1, 1, 1}, 1.4f, 12}, {-1.4f, -1.4f, -1.4f}, {1.4f, 1.4f, 1.4f}},
    {{MeshShape::Plane, {10, 1, 20}, 0.5f, 2}, {-5, 0, -10}, {5, 0, 10}},
    {{MeshShape::RoadStrip, {10, 1, 60}}, {-5, 0, -30}, {5, 0.015f, 30}},
    {{MeshShape::Kerb, {0.3f, 0.16f, 5.5f}}, {-0.15f, 0, -2.75f}, {0.15f, 0.16f, 2.75f}},
    {{MeshShape::Shelter, {3.6f, 2.4f, 1.5f}}, {-1.9f, 0, -0.85f}, {1.9f, 2.5f, 0.85f}},
    {{MeshShape::Pole, {1, 2.9f, 1}, 0.05f, 8}, {-0.3f, 0, -0.1f}, {0.3f, 2.9f, 0.05f}},
};

class ProceduralMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ProceduralMeshTest, HasTheExpectedSizeSlotsAndOutwardFacingTriangles) {
    const ShapeCase& c = GetParam();
    auto mesh = ProceduralMesh::Build(c.desc);
    // Stops here on an empty mesh, because the loops below would pass without checking a single
    // triangle.
    ASSERT_FALSE(mesh->indices.empty());
    EXPECT_EQ(mesh->indices.size() % 3, 0u);
    EXPECT_EQ(mesh->subMeshCount(), ProceduralMesh::SlotCount(c.desc.shape));
    for (const Mesh::SubMesh& s : mesh->subMeshes) EXPECT_GT(s.indexCount, 0u);
    // The sub-mesh counts must add up to the whole index buffer, or some triangles would belong to
    // no slot and not be drawn.
    size_t covered = 0;
    for (const Mesh::SubMesh& s : mesh->subMeshes) covered += s.indexCount;
    EXPECT_EQ(covered, mesh->indices.size());
    const float tol = 0.02f;
    EXPECT_NEAR(mesh->boundsMin().x, c.min.x, tol);
    EXPECT_NEAR(mesh->boundsMin().y, c.min.y, tol);
    EXPECT_NEAR(mesh->boundsMin().z, c.min.z, tol);
    EXPECT_NEAR(mesh->boundsMax().x, c.max.x, tol);
    EXPECT_NEAR(mesh->boundsMax().y, c.max.y, tol);
    EXPECT_NEAR(mesh->boundsMax().z, c.max.z, tol);
    // Every triangle winds so that its face normal agrees with its vertex
    // normals: the renderer culls back faces by this winding.
    int wrong = 0;
    for (size_t k = 0; k < mesh->indices.size(); k += 3) {
        const Mesh::Vertex& a = mesh->vertices[mesh->indices[k]];
        const Mesh::Vertex& b = mesh->vertices[mesh->indices[k + 1]];
        const Mesh::Vertex& d = mesh->vertices[mesh->indices[k + 2]];
        // The cross product is twice the triangle's area in length, so the limit of 1e-12 on its
        // square skips areas below about 5e-7, whose direction is mostly rounding noise.
        Vector3 face = Vector3::Cross(b.position - a.position, d.position - a.position);
        if (face.SqrMagnitude() < 1e-12f) continue;  // a degenerate sliver at a pole
        // The sum needs no normalising, since only the sign of the dot product is used.
        Vector3 n = a.normal + b.normal + d.normal;
        if (Vector3::Dot(face, n) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    for (const Mesh::Vertex& v : mesh->vertices) EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(MeshShapes, ProceduralMeshTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& i) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name once per suite.
                             return std::string(ProceduralMesh::ShapeName(i.param.desc.shape));
                         });

TEST(MeshSpecTest, EqualSpecsShareAKeyAndShapesHaveNames) {
    MeshSpec a{MeshShape::Box, {1, 2, 3}}, b{MeshShape::Box, {1, 2, 3}},
        c{MeshShape::Box, {1, 2, 4}};
    EXPECT_EQ(a.Key(), b.Key());
    EXPECT_NE(a.Key(), c.Key());
    MeshShape s;
    EXPECT_TRUE(ProceduralMesh::ShapeFromName("RoadStrip", s));
    EXPECT_EQ(s, MeshShape::RoadStrip);
    EXPECT_FALSE(ProceduralMesh::ShapeFromName("Teapot", s));
}

TEST(MeshSpecTest, DegenerateSizesStillGiveAValidMesh) {
    // Zero and negative sizes, and negative values for the last two parameters, must be brought
    // into range by Build and not give an empty mesh.
    auto m = ProceduralMesh::Build({MeshShape::RoundedBox, {0, -1, 0}, -3, -5});
    EXPECT_FALSE(m->indices.empty());
    for (uint32_t i : m->indices) EXPECT_LT(i, m->vertices.size());
}

}  // namespace
