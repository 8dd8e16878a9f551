/*
 * Gathers placed faces into one vertex and index list per material name, then joins those lists,
 * in name order, into a single mesh. Each call that adds faces appends its own vertices, so none
 * are shared between calls, and indices count from the start of their bucket. Finish shifts them
 * to their place in the joined mesh and empties the buckets and marks. SetOwner has to come before
 * the faces it names, since it only notes how far the buckets have grown.
 */
#include "packages/roads/CityMeshWriter.h"

#include <meshoptimizer.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace packages {

using engine::Color;
using engine::Mesh;
using engine::Vector3;

namespace {

// The side of the squares a tile mesh is cut into for drawing, metres.
constexpr float kDrawCell = 50.0f;

float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// The plane a face lies in, for texture coordinates in metres: walls use the
// run along the ground and the height, floors and roofs x and z.
void PlanarUv(const Vector3& p, const Vector3& n, float& u, float& v) {
    // The limit lies near 45 degrees: a slope rising 3 m over 4 m has n.y = 0.8 and is textured
    // like a floor, one rising 4 m over 3 m has 0.6 and is textured like a wall.
    if (std::fabs(n.y) > 0.7f) {
        u = p.x;
        v = p.z;
    } else if (std::fabs(n.x) > std::fabs(n.z)) {
        u = p.z * (n.x > 0 ? -1.0f : 1.0f);
        v = p.y;
    } else {
        u = p.x * (n.z > 0 ? 1.0f : -1.0f);
        v = p.y;
    }
}

}  // namespace

// Positive yaw turns clockwise seen from above: at 90 degrees c is 0 and s is 1, so local +z
// becomes +x, east. Scale and position stay out of it, as this is for directions.
Vector3 CityPlacement::Turn(const Vector3& d) const {
    float c = std::cos(Radians(yaw)), s = std::sin(Radians(yaw));
    // Local +x is east turned by yaw, local +z north turned by yaw.
    return {d.x * c + d.z * s, d.y, -d.x * s + d.z * c};
}

Vector3 CityPlacement::Apply(const Vector3& local) const {
    // Stretch first, then turn, then move: scaling after the turn would stretch along the world's
    // axes and skew a turned shape.
    return position + Turn(Vector3::Scale(local, scale));
}

void CityMeshWriter::AddTriangles(const std::string& material, const CityTriangles& tris,
                                  const Color& color) {
    // Leave before BucketFor, which creates the bucket it looks up; an empty one would make
    // empty() return false.
    if (tris.triangles.empty()) return;
    Bucket& b = BucketFor(material);
    uint32_t base = static_cast<uint32_t>(b.vertices.size());
    for (const Vector3& p : tris.vertices)
        b.vertices.push_back({p, Vector3::Up(), p.x, p.z, color});
    for (int i : tris.triangles) b.indices.push_back(base + static_cast<uint32_t>(i));
}

void CityMeshWriter::AddTriangle(const std::string& material, const Vector3& a, const Vector3& b,
                                 const Vector3& c, const Vector3& normal, const Color& color) {
    Bucket& bk = BucketFor(material);
    Vector3 n = normal.Normalized();
    uint32_t base = static_cast<uint32_t>(bk.vertices.size());
    for (const Vector3* p : {&a, &b, &c}) {
        float u, v;
        PlanarUv(*p, n, u, v);
        bk.vertices.push_back({*p, n, u, v, color});
    }
    // If the corners' cross product points away from n, the last two indices are swapped, so
    // callers may pass the corners either way round.
    bool facing = Vector3::Dot(Vector3::Cross(b - a, c - a), n) >= 0;
    if (facing)
        bk.indices.insert(bk.indices.end(), {base, base + 1, base + 2});
    else
        bk.indices.insert(bk.indices.end(), {base, base + 2, base + 1});
}

void CityMeshWriter::AddQuad(const std::string& material, const Vector3& a, const Vector3& b,
                             const Vector3& c, const Vector3& d, const Vector3& normal,
                             const Color& color) {
    Bucket& bk = BucketFor(material);
    Vector3 n = normal.Normalized();
    uint32_t base = static_cast<uint32_t>(bk.vertices.size());
    for (const Vector3* p : {&a, &b, &c, &d}) {
        float u, v;
        PlanarUv(*p, n, u, v);
        bk.vertices.push_back({*p, n, u, v, color});
    }
    // Both halves share the diagonal from a to c and are flipped together, so one test on a, b, c
    // is enough as long as the quad is flat.
    bool facing = Vector3::Dot(Vector3::Cross(b - a, c - a), n) >= 0;
    if (facing)
        bk.indices.insert(bk.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        bk.indices.insert(bk.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

void CityMeshWriter::AddWall(const std::string& material, const Vector3& a, const Vector3& b,
                             float y0, float y1, const Vector3& normal, const Color& color,
                             float u0) {
    Bucket& bk = BucketFor(material);
    Vector3 n = Vector3{normal.x, 0, normal.z}.Normalized();
    // Only x and z of the ends count. As v is the world height, walls stacked on each other carry
    // the texture on without a step.
    float len = std::hypot(b.x - a.x, b.z - a.z);
    uint32_t base = static_cast<uint32_t>(bk.vertices.size());
    bk.vertices.push_back({{a.x, y0, a.z}, n, u0, y0, color});
    bk.vertices.push_back({{b.x, y0, b.z}, n, u0 + len, y0, color});
    bk.vertices.push_back({{b.x, y1, b.z}, n, u0 + len, y1, color});
    bk.vertices.push_back({{a.x, y1, a.z}, n, u0, y1, color});
    Vector3 pa{a.x, y0, a.z}, pb{b.x, y0, b.z}, pc{b.x, y1, b.z};
    bool facing = Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), n) >= 0;
    if (facing)
        bk.indices.insert(bk.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        bk.indices.insert(bk.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

void CityMeshWriter::AddBox(const std::string& material, const CityPlacement& at,
                            const Vector3& size, const Color& color, bool bottom) {
    float hx = size.x * 0.5f, hz = size.z * 0.5f, h = size.y;
    auto P = [&](float x, float y, float z) { return at.Apply({x, y, z}); };
    Vector3 right = at.Turn({1, 0, 0}), fwd = at.Turn({0, 0, 1});
    // Walls: u runs round the box, so windows line up at the corners.
    Vector3 c0 = P(-hx, 0, hz), c1 = P(hx, 0, hz), c2 = P(hx, 0, -hz), c3 = P(-hx, 0, -hz);
    // AddWall takes world heights, so the vertical stretch is applied by hand; it must match what
    // Apply does to the top corners, or the lid would part from the walls.
    float y0 = at.position.y, y1 = at.position.y + h * at.scale.y;
    float wx = size.x * at.scale.x, wz = size.z * at.scale.z;
    // Each wall starts its u where the last one ended. For 10 m by 6 m the starts are 0, 10, 16
    // and 26.
    AddWall(material, c0, c1, y0, y1, fwd, color, 0);
    AddWall(material, c1, c2, y0, y1, right, color, wx);
    AddWall(material, c2, c3, y0, y1, fwd * -1.0f, color, wx + wz);
    AddWall(material, c3, c0, y0, y1, right * -1.0f, color, 2 * wx + wz);
    AddQuad(material, P(-hx, h, -hz), P(hx, h, -hz), P(hx, h, hz), P(-hx, h, hz), Vector3::Up(),
            color);
    if (bottom)
        AddQuad(material, P(-hx, 0, -hz), P(hx, 0, -hz), P(hx, 0, hz), P(-hx, 0, hz),
                Vector3{0, -1, 0}, color);
}

void CityMeshWriter::AddGableRoof(const std::string& material, const std::string& gableMaterial,
                                  const CityPlacement& at, float width, float depth, float rise,
                                  const Color& color, const Color& gableColor) {
    float hx = width * 0.5f, hz = depth * 0.5f;
    auto P = [&](float x, float y, float z) { return at.Apply({x, y, z}); };
    Vector3 right = at.Turn({1, 0, 0}), fwd = at.Turn({0, 0, 1});
    float slope = rise / std::max(hx, 0.01f);
    // For width 8 and rise 3, slope is 0.75 and the left normal is (-0.6, 0.8, 0) before yaw, at
    // right angles to the climb (4, 3).
    Vector3 nl = (right * -slope + Vector3::Up()).Normalized();
    Vector3 nr = (right * slope + Vector3::Up()).Normalized();
    AddQuad(material, P(-hx, 0, -hz), P(-hx, 0, hz), P(0, rise, hz), P(0, rise, -hz), nl, color);
    AddQuad(material, P(hx, 0, -hz), P(hx, 0, hz), P(0, rise, hz), P(0, rise, -hz), nr, color);
    AddTriangle(gableMaterial, P(-hx, 0, hz), P(hx, 0, hz), P(0, rise, hz), fwd, gableColor);
    AddTriangle(gableMaterial, P(-hx, 0, -hz), P(hx, 0, -hz), P(0, rise, -hz), fwd * -1.0f,
                gableColor);
}

void CityMeshWriter::AddMesh(const std::string& material, const Mesh& mesh, int subMesh,
                             const CityPlacement& at, const Color& color) {
    if (subMesh < 0 || subMesh >= mesh.subMeshCount()) return;
    const Mesh::SubMesh& sm = mesh.subMeshes[static_cast<size_t>(subMesh)];
    Bucket& bk = BucketFor(material);
    // Copy the vertices the sub-mesh uses, once each.
    std::map<uint32_t, uint32_t> remap;
    for (uint32_t k = 0; k < sm.indexCount; ++k) {
        uint32_t i = mesh.indices[sm.firstIndex + k];
        auto it = remap.find(i);
        // The map lives for one call, so a second copy of the same shape gets vertices of its own
        // and no vertex can belong to two owners.
        if (it == remap.end()) {
            const Mesh::Vertex& v = mesh.vertices[i];
            // Normals divide by the scale where positions multiply, or they would tilt the wrong
            // way on a stretched slope. Scale (2, 1, 1) takes the direction (1, 1, 0) to (0.5, 1,
            // 0), more upright as the slope gets flatter. No scale component may be zero.
            Vector3 n{v.normal.x / at.scale.x, v.normal.y / at.scale.y, v.normal.z / at.scale.z};
            it = remap.emplace(i, static_cast<uint32_t>(bk.vertices.size())).first;
            bk.vertices.push_back(
                {at.Apply(v.position), at.Turn(n).Normalized(), v.u, v.v, v.color * color});
        }
        bk.indices.push_back(it->second);
    }
}

size_t CityMeshWriter::triangleCount() const {
    size_t n = 0;
    for (const auto& [name, b] : buckets_) n += b.indices.size() / 3;
    return n;
}

// A material first used after this call is missing from the map, which Finish reads as a start of
// 0. That is right, since all its vertices came later.
void CityMeshWriter::SetOwner(uint32_t owner) {
    Mark mark{owner, {}};
    for (const auto& [material, b] : buckets_) mark.starts[material] = b.vertices.size();
    marks_.push_back(std::move(mark));
}

CityMesh CityMeshWriter::Finish() {
    CityMesh out;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name_;
    for (auto& [material, b] : buckets_) {
        if (b.indices.empty()) continue;
        if (!marks_.empty()) {
            // The marks' starts only grow: each owner runs to where the next begins.
            std::vector<uint32_t> owners(b.vertices.size(), CityMesh::kNoOwner);
            // Say owner 3 adds 4 vertices and then owner 5 adds 4 more: the second mark starts at
            // 4, so vertices 0 to 3 get 3 and 4 to 7 get 5. Vertices added before the first mark
            // keep kNoOwner.
            for (size_t k = 0; k < marks_.size(); ++k) {
                auto start = [&](size_t m) {
                    auto it = marks_[m].starts.find(material);
                    return it == marks_[m].starts.end() ? size_t{0} : it->second;
                };
                size_t end = k + 1 < marks_.size() ? start(k + 1) : owners.size();
                for (size_t v = start(k); v < end; ++v) owners[v] = marks_[k].owner;
            }
            out.owners.insert(out.owners.end(), owners.begin(), owners.end());
        }
        std::vector<uint32_t> ordered(b.indices.size());
        // Only the order of the triangles changes here; vertices keep their places, so the owners
        // filled in above still match them one for one.
        meshopt_optimizeVertexCache(ordered.data(), b.indices.data(), b.indices.size(),
                                    b.vertices.size());
        uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        Mesh::SubMesh sm;
        sm.firstIndex = static_cast<uint32_t>(mesh->indices.size());
        sm.indexCount = static_cast<uint32_t>(ordered.size());
        mesh->vertices.insert(mesh->vertices.end(), b.vertices.begin(), b.vertices.end());
        for (uint32_t i : ordered) mesh->indices.push_back(base + i);
        mesh->subMeshes.push_back(sm);
        out.materials.push_back(material);
    }
    buckets_.clear();
    marks_.clear();
    // A tile is drawn only where it shows: cells off screen or past the draw
    // distance are left out.
    mesh->CutIntoCells(kDrawCell);
    mesh->RecalculateBounds();
    out.mesh = std::move(mesh);
    return out;
}

}  // namespace packages
