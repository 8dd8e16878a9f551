#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"
#include "packages/roads/CityTessellator.h"

namespace packages {

// A finished mesh and the material of each of its sub-meshes, by name
// (assets/materials).
struct CityMesh {
    static constexpr uint32_t kNoOwner = 0xffffffffu;
    engine::MeshRef mesh;
    std::vector<std::string> materials;
    // Which piece each vertex belongs to, when the writer was told (SetOwner);
    // empty otherwise. A triangle's three vertices always share their owner.
    std::vector<uint32_t> owners;
    bool empty() const { return !mesh || mesh->indices.empty(); }
};

// Where a shape goes: a position, a turn about y (degrees; 0 keeps +z
// facing north) and a stretch along its own axes.
struct CityPlacement {
    engine::Vector3 position;
    float yaw = 0;
    engine::Vector3 scale = engine::Vector3::One();
    engine::Vector3 Apply(const engine::Vector3& local) const;
    engine::Vector3 Turn(const engine::Vector3& direction) const;
};

// Collects the faces of one city mesh, one bucket per material, and turns
// them into an engine mesh whose sub-meshes are the buckets in name order.
// Texture coordinates are metres, so textures tile evenly on every face.
class CityMeshWriter {
public:
    explicit CityMeshWriter(std::string name) : name_(std::move(name)) {}

    // Flat triangles (already facing up), texture coordinates from x and z.
    void AddTriangles(const std::string& material, const CityTriangles& tris,
                      const engine::Color& color = engine::Color::White());
    // A quad with corners in order round its face; it is turned to face `normal`.
    void AddQuad(const std::string& material, const engine::Vector3& a, const engine::Vector3& b,
                 const engine::Vector3& c, const engine::Vector3& d, const engine::Vector3& normal,
                 const engine::Color& color = engine::Color::White());
    // A triangle turned to face `normal`.
    void AddTriangle(const std::string& material, const engine::Vector3& a,
                     const engine::Vector3& b, const engine::Vector3& c,
                     const engine::Vector3& normal,
                     const engine::Color& color = engine::Color::White());
    // A vertical wall from `a` to `b` between heights y0 and y1, facing
    // `normal` (flat); u runs along the wall, v up it.
    void AddWall(const std::string& material, const engine::Vector3& a, const engine::Vector3& b,
                 float y0, float y1, const engine::Vector3& normal,
                 const engine::Color& color = engine::Color::White(), float u0 = 0);
    // A box of `size` whose bottom centre is at `at` (in the placement's frame).
    void AddBox(const std::string& material, const CityPlacement& at, const engine::Vector3& size,
                const engine::Color& color = engine::Color::White(), bool bottom = false);
    // A gable roof over a w x d footprint whose ridge runs along local z,
    // eaves at the placement's height, ridge `rise` above them.
    void AddGableRoof(const std::string& material, const std::string& gableMaterial,
                      const CityPlacement& at, float width, float depth, float rise,
                      const engine::Color& color, const engine::Color& gableColor);
    // One sub-mesh of a mesh (a procedural shape), placed.
    void AddMesh(const std::string& material, const engine::Mesh& mesh, int subMesh,
                 const CityPlacement& at, const engine::Color& color = engine::Color::White());

    // What is added from here on belongs to `owner` (a prop's index, say), until
    // the next call; the finished mesh then names each vertex's owner.
    void SetOwner(uint32_t owner);

    bool empty() const { return buckets_.empty(); }
    size_t triangleCount() const;
    // Builds the mesh (vertex cache order optimised per sub-mesh).
    CityMesh Finish();

private:
    struct Bucket {
        std::vector<engine::Mesh::Vertex> vertices;
        std::vector<uint32_t> indices;
    };
    Bucket& BucketFor(const std::string& material) { return buckets_[material]; }

    // Where each owner's vertices start, bucket by bucket.
    struct Mark {
        uint32_t owner;
        std::map<std::string, size_t> starts;
    };

    std::string name_;
    std::map<std::string, Bucket> buckets_;
    std::vector<Mark> marks_;
};

}  // namespace packages
