/*
 * Turns a box or a triangle mesh given in local space into world-space triangles for a navigation
 * build, and registers the component's fields by name. WorldBoxCorners places the eight corners of
 * a box; AppendWorldTriangles joins them with the fixed face table, or copies the mesh's own
 * triangles. Both shapes append to lists that may already hold other geometry, so indices are
 * shifted by the vertices present. Mesh input is checked in full before anything is appended,
 * which means a rejected mesh leaves the lists untouched.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

namespace {
// Corner k has bit 0 for +x, bit 1 for +y, bit 2 for +z.
constexpr int kBoxFaces[12][3] = {
    {2, 6, 7}, {2, 7, 3},  // top (+y)
    {0, 1, 5}, {0, 5, 4},  // bottom (-y)
    {1, 3, 7}, {1, 7, 5},  // +x
    {0, 4, 6}, {0, 6, 2},  // -x
    {4, 5, 7}, {4, 7, 6},  // +z
    {0, 2, 3}, {0, 3, 1},  // -z
};
}  // namespace

// The corner order must match kBoxFaces, which indexes these points by bit pattern: k = 5 (binary
// 101) gives +x, -y, +z.
std::vector<Vector3> NavMeshGeometry::WorldBoxCorners() const {
    std::vector<Vector3> out;
    if (shape != Shape::Box) return out;
    const Transform& t = transform();
    Vector3 h = size * 0.5f;
    for (int k = 0; k < 8; ++k) {
        Vector3 local{center.x + ((k & 1) ? h.x : -h.x), center.y + ((k & 2) ? h.y : -h.y),
                      center.z + ((k & 4) ? h.z : -h.z)};
        out.push_back(t.TransformPoint(local));
    }
    return out;
}

void NavMeshGeometry::AppendWorldTriangles(std::vector<Vector3>& verts,
                                           std::vector<int>& indices) const {
    // Taken before any push: with 10 vertices present, local index 2 becomes 12.
    const int base = static_cast<int>(verts.size());
    if (shape == Shape::Box) {
        for (const Vector3& c : WorldBoxCorners()) verts.push_back(c);
        for (const auto& f : kBoxFaces)
            for (int k = 0; k < 3; ++k) indices.push_back(base + f[k]);
        return;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("NavMeshGeometry on '" + gameObject()->Path() +
                   "': triangle list length is not a multiple of 3");
        return;
    }
    for (int i : triangles) {
        if (i < 0 || i >= static_cast<int>(vertices.size())) {
            Log::Error("NavMeshGeometry on '" + gameObject()->Path() + "': triangle index " +
                       std::to_string(i) + " is outside the " + std::to_string(vertices.size()) +
                       " vertices");
            return;
        }
    }
    const Transform& t = transform();
    for (const Vector3& v : vertices) verts.push_back(t.TransformPoint(v));
    for (int i : triangles) indices.push_back(base + i);
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::NavMeshGeometry, "NavMeshGeometry") {
    type.Field("shape", &engine::NavMeshGeometry::shape)
        .Field("area", &engine::NavMeshGeometry::area)
        .Field("center", &engine::NavMeshGeometry::center)
        .Field("size", &engine::NavMeshGeometry::size)
        .Field("vertices", &engine::NavMeshGeometry::vertices)
        .Field("triangles", &engine::NavMeshGeometry::triangles);
}
