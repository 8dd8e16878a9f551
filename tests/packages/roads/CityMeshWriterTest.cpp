#include "packages/roads/CityMeshWriter.h"

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"

namespace {

using engine::Mesh;
using engine::Vector3;
using packages::CityMesh;
using packages::CityMeshWriter;
using packages::CityPlacement;

// Every triangle of a sub-mesh faces the way its vertex normals say.
void ExpectFacingTheirNormals(const Mesh& m) {
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Mesh::Vertex& a = m.vertices[m.indices[i]];
        const Mesh::Vertex& b = m.vertices[m.indices[i + 1]];
        const Mesh::Vertex& c = m.vertices[m.indices[i + 2]];
        Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(Vector3::Dot(n, a.normal), 0) << "triangle " << i / 3 << " faces away";
    }
}

TEST(CityMeshWriterTest, TurnsLikeTheEngineDoes) {
    for (float yaw : {0.0f, 90.0f, -90.0f, 180.0f, 33.0f, 271.5f}) {
        CityPlacement at{{3, 1, -2}, yaw};
        engine::Quaternion q = engine::Quaternion::Euler(0, yaw, 0);
        for (Vector3 local : {Vector3{0, 0, 1}, Vector3{1, 0, 0}, Vector3{2, 5, -3}}) {
            Vector3 mine = at.Apply(local), engine = Vector3{3, 1, -2} + q * local;
            EXPECT_NEAR(mine.x, engine.x, 1e-4f) << yaw;
            EXPECT_NEAR(mine.y, engine.y, 1e-4f) << yaw;
            EXPECT_NEAR(mine.z, engine.z, 1e-4f) << yaw;
        }
    }
}

TEST(CityMeshWriterTest, OneSubMeshPerMaterialInNameOrderFacingOut) {
    CityMeshWriter w("test");
    w.AddBox("Walls", {{0, 0, 0}, 30}, {4, 3, 2});
    // Corners given in either order still face the normal asked for.
    w.AddQuad("Apron", {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 0});
    w.AddQuad("Apron", {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 1, 0});
    w.AddWall("Kerb", {0, 0, 0}, {5, 0, 0}, 0, 0.15f, {0, 0, -1});
    w.AddGableRoof("Roof", "Walls", {{0, 3, 0}, 0}, 4, 2, 1.5f, engine::Color::White(),
                   engine::Color::White());
    EXPECT_EQ(w.triangleCount(), 10u + 4 + 2 + 6);
    CityMesh m = w.Finish();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.materials, (std::vector<std::string>{"Apron", "Kerb", "Roof", "Walls"}));
    ASSERT_EQ(m.mesh->subMeshCount(), 4);
    EXPECT_EQ(m.mesh->subMeshes[0].indexCount, 12u);
    EXPECT_EQ(m.mesh->triangleCount(), 22u);
    ExpectFacingTheirNormals(*m.mesh);
    // Texture coordinates are metres: the 5 m kerb runs u 0..5, v 0..0.15.
    float maxU = 0, maxV = 0;
    const auto& kerb = m.mesh->subMeshes[1];
    for (uint32_t k = 0; k < kerb.indexCount; ++k) {
        const Mesh::Vertex& v = m.mesh->vertices[m.mesh->indices[kerb.firstIndex + k]];
        maxU = std::max(maxU, v.u);
        maxV = std::max(maxV, v.v);
    }
    EXPECT_FLOAT_EQ(maxU, 5.0f);
    EXPECT_FLOAT_EQ(maxV, 0.15f);
    // The ridge of the roof is its top.
    EXPECT_NEAR(m.mesh->boundsMax().y, 4.5f, 1e-4f);
    EXPECT_TRUE(w.empty()) << "finishing hands everything over";
}

TEST(CityMeshWriterTest, PlacedShapesKeepTheirSubMeshAndAreTurnedAndStretched) {
    CityMeshWriter source("box");
    source.AddBox("A", {{0, 0, 0}, 0}, {1, 1, 1});
    CityMesh box = source.Finish();
    CityMeshWriter w("placed");
    w.AddMesh("B", *box.mesh, 0, {{10, 0, 0}, 90, {4, 2, 1}}, engine::Color{1, 0, 0, 1});
    CityMesh m = w.Finish();
    // Four wide along its own x, which the quarter turn points south (-z).
    EXPECT_NEAR(m.mesh->boundsMin().z, -2, 1e-4f);
    EXPECT_NEAR(m.mesh->boundsMax().z, 2, 1e-4f);
    EXPECT_NEAR(m.mesh->boundsMax().x - m.mesh->boundsMin().x, 1, 1e-4f);
    EXPECT_NEAR(m.mesh->boundsMax().y, 2, 1e-4f);
    for (const Mesh::Vertex& v : m.mesh->vertices) EXPECT_EQ(v.color.g, 0.0f);
    ExpectFacingTheirNormals(*m.mesh);
}

TEST(CityMeshWriterTest, EachVertexKnowsTheOwnerItWasAddedFor) {
    CityMeshWriter w("owned");
    // Before any owner, then three owners spread over two materials; owner 5
    // adds nothing to "B" and owner 9 nothing at all.
    w.AddBox("A", CityPlacement{{0, 0, 0}, 0}, {1, 1, 1});
    w.SetOwner(5);
    w.AddBox("A", CityPlacement{{2, 0, 0}, 0}, {1, 1, 1});
    w.SetOwner(9);
    w.SetOwner(7);
    w.AddBox("B", CityPlacement{{4, 0, 0}, 0}, {1, 1, 1});
    w.AddBox("A", CityPlacement{{6, 0, 0}, 0}, {1, 1, 1});
    CityMesh m = w.Finish();
    ASSERT_EQ(m.materials, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(m.owners.size(), m.mesh->vertices.size());
    const uint32_t none = CityMesh::kNoOwner;
    for (size_t v = 0; v < m.owners.size(); ++v) {
        // Each box lies on its own x: the owner follows from where the vertex is.
        const float x = m.mesh->vertices[v].position.x;
        const uint32_t want = x < 1 ? none : x < 3 ? 5u : 7u;
        EXPECT_EQ(m.owners[v], want) << "vertex " << v << " at x " << x;
    }
    // Triangles never mix owners.
    for (size_t i = 0; i + 2 < m.mesh->indices.size(); i += 3) {
        EXPECT_EQ(m.owners[m.mesh->indices[i]], m.owners[m.mesh->indices[i + 1]]);
        EXPECT_EQ(m.owners[m.mesh->indices[i]], m.owners[m.mesh->indices[i + 2]]);
    }
    // A writer never told of owners names none, and finishing forgets them.
    CityMeshWriter plain("plain");
    plain.AddBox("A", CityPlacement{{0, 0, 0}, 0}, {1, 1, 1});
    EXPECT_TRUE(plain.Finish().owners.empty());
    w.AddBox("A", CityPlacement{{0, 0, 0}, 0}, {1, 1, 1});
    EXPECT_TRUE(w.Finish().owners.empty());
}

}  // namespace
