#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/Color.h"

namespace engine {

// Geometry on the CPU side: vertices, triangles and sub-meshes (one per
// material slot). The window build uploads it once per version; headless runs
// only keep it. Triangles wind counter-clockwise seen from the front with the
// scene's axes (cross(b - a, c - a) points out of the surface).
class Mesh {
public:
    struct Vertex {
        Vector3 position;
        Vector3 normal;
        float u = 0, v = 0;
        Color color;  // multiplied with the material colour
    };
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    // A run of one slot's triangles that lie together (see CutIntoCells): the
    // renderer leaves out those off screen or past the draw distance.
    struct Cluster {
        int subMesh = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        Vector3 center;
        float radius = 0;
    };

    Mesh();
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    // Empty, or each slot's triangles in runs, slot by slot in index order.
    std::vector<Cluster> clusters;

    // Recomputes the bounds; call after changing vertices.
    void RecalculateBounds();
    // Regroups each slot's triangles by the square of the ground (x, z) of
    // `cellSize` metres their centre lies in, and lists the squares as
    // clusters: a big mesh (a city tile) is then drawn only where it shows.
    // Triangles keep their order within a square.
    void CutIntoCells(float cellSize);
    Vector3 boundsMin() const { return min_; }
    Vector3 boundsMax() const { return max_; }
    Vector3 boundsCenter() const { return (min_ + max_) * 0.5f; }
    // Radius of a sphere round the bounds centre that holds every vertex.
    float boundsRadius() const { return radius_; }
    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    size_t triangleCount() const { return indices.size() / 3; }

    // Unique per mesh; the renderer caches uploads by it.
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    uint64_t id_;
    uint64_t version_ = 1;
    Vector3 min_, max_;
    float radius_ = 0;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace engine
