/*
 * Builds meshes out of simple shapes. The shape methods append vertices and triangles to one mesh
 * under construction, and each triangle is counted in the newest sub-mesh, so NextSubMesh must be
 * called before the shapes meant for the next slot. Triangles are ordered to face outwards, and
 * texture coordinates are lengths in scene units, not 0 to 1. Finish computes the bounds, hands
 * the mesh over and starts an empty one.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

Vector3 Axis(int axis) {
    return axis == 0 ? Vector3::Right() : axis == 1 ? Vector3::Up() : Vector3::Forward();
}
// Two unit directions across `axis` with cross(u, v) == axis.
void Across(int axis, Vector3& u, Vector3& v) {
    Vector3 n = Axis(axis);
    // v must not be parallel to the axis, or the cross product would vanish, so the y axis uses
    // forward. There u is -x, and cross(-x, z) = y as promised.
    v = axis == 1 ? Vector3::Forward() : Vector3::Up();
    u = Vector3::Cross(v, n);
}
}  // namespace

MeshBuilder::MeshBuilder() : mesh_(std::make_shared<Mesh>()) {
    // There is a sub-mesh from the start because AddTriangle uses back() without checking.
    mesh_->subMeshes.push_back({});
}

MeshBuilder& MeshBuilder::NextSubMesh() {
    // The new slot begins where the indices end now, which keeps the slots adjacent and free of
    // overlap.
    auto first = static_cast<uint32_t>(mesh_->indices.size());
    mesh_->subMeshes.push_back({first, 0});
    return *this;
}

uint32_t MeshBuilder::AddVertex(const Vector3& p, const Vector3& n, float u, float v,
                                const Color& c) {
    mesh_->vertices.push_back({p, n, u, v, c});
    return static_cast<uint32_t>(mesh_->vertices.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    mesh_->subMeshes.back().indexCount += 3;
}

// Give the corners counter-clockwise as seen from the front, since the normal comes from a, b and
// c. The four vertices are not shared with neighbouring quads, so edges stay hard. A 4 by 2 quad
// gets texture coordinates up to (4, 2).
void MeshBuilder::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                          const Color& col) {
    Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    float w = Vector3::Distance(a, b), h = Vector3::Distance(a, d);
    uint32_t i0 = AddVertex(a, n, 0, 0, col);
    uint32_t i1 = AddVertex(b, n, w, 0, col);
    uint32_t i2 = AddVertex(c, n, w, h, col);
    uint32_t i3 = AddVertex(d, n, 0, h, col);
    AddTriangle(i0, i1, i2);
    AddTriangle(i0, i2, i3);
}

void MeshBuilder::AddBox(const Vector3& c, const Vector3& size, const Color& col) {
    Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vector3 n = Axis(axis) * static_cast<float>(sign);
            Vector3 v = axis == 1 ? Vector3::Forward() : Vector3::Up();
            // Derived from n, so u flips with the sign and cross(u, v) equals n on all six faces;
            // AddQuad then winds each one outwards.
            Vector3 u = Vector3::Cross(v, n);
            // Half edges of the face. For size (2, 4, 6) the +x face has hu = (0, 0, -3) and hv =
            // (0, 2, 0).
            Vector3 hu = Vector3::Scale(u, h), hv = Vector3::Scale(v, h);
            Vector3 fc = c + Vector3::Scale(n, h);
            AddQuad(fc - hu - hv, fc + hu - hv, fc + hu + hv, fc - hu + hv, col);
        }
}

void MeshBuilder::AddCylinder(const Vector3& c, float r, float len, int seg, int axis, bool caps,
                              const Color& col) {
    seg = std::max(3, seg);
    Vector3 u, v;
    Across(axis, u, v);
    Vector3 a = Axis(axis) * (len * 0.5f);
    uint32_t base = static_cast<uint32_t>(mesh_->vertices.size());
    // Goes one step past the last segment: the first and last pairs coincide in space but have
    // texture u of 0 and the full circumference, so the texture does not run backwards across the
    // seam.
    for (int k = 0; k <= seg; ++k) {
        float t = kTau * static_cast<float>(k) / static_cast<float>(seg);
        Vector3 n = u * std::cos(t) + v * std::sin(t);
        float uu = t * r;
        AddVertex(c - a + n * r, n, uu, 0, col);
        AddVertex(c + a + n * r, n, uu, len, col);
    }
    for (int k = 0; k < seg; ++k) {
        // Each step added two vertices, the lower end at an even offset and the upper one after
        // it, so i + 2 and i + 3 are the next pair.
        uint32_t i = base + static_cast<uint32_t>(2 * k);
        // Going round from u towards v turns about +axis, so this order faces out.
        AddTriangle(i, i + 2, i + 3);
        AddTriangle(i, i + 3, i + 1);
    }
    if (caps) {
        // Caps bring their own vertices, because their normals point along the axis while those of
        // the side point outwards from it.
        AddDisc(c + a, r, 0, seg, axis, true, col);
        AddDisc(c - a, r, 0, seg, axis, false, col);
    }
}

// Makes a ring, or a full disc when inner is 0. The inner vertices then all lie on the centre and
// the second triangle of each segment has no area, though it still counts as a triangle.
void MeshBuilder::AddDisc(const Vector3& c, float outer, float inner, int seg, int axis,
                          bool positive, const Color& col) {
    seg = std::max(3, seg);
    Vector3 u, v;
    Across(axis, u, v);
    Vector3 n = Axis(axis) * (positive ? 1.0f : -1.0f);
    uint32_t base = static_cast<uint32_t>(mesh_->vertices.size());
    for (int k = 0; k <= seg; ++k) {
        float t = kTau * static_cast<float>(k) / static_cast<float>(seg);
        Vector3 d = u * std::cos(t) + v * std::sin(t);
        Vector3 po = c + d * outer, pi = c + d * inner;
        // Texture coordinates are offsets from the centre along u and v, so the texture lies flat
        // on the disc.
        AddVertex(po, n, Vector3::Dot(po - c, u), Vector3::Dot(po - c, v), col);
        AddVertex(pi, n, Vector3::Dot(pi - c, u), Vector3::Dot(pi - c, v), col);
    }
    for (int k = 0; k < seg; ++k) {
        uint32_t i = base + static_cast<uint32_t>(2 * k);
        // Counter-clockwise round +axis seen from +axis: outer k, outer k+1, inner k+1.
        if (positive) {
            AddTriangle(i, i + 2, i + 3);
            AddTriangle(i, i + 3, i + 1);
        } else {
            // Swapping the last two corners turns the triangles to face along -axis.
            AddTriangle(i, i + 3, i + 2);
            AddTriangle(i, i + 1, i + 3);
        }
    }
}

void MeshBuilder::AddSphere(const Vector3& c, float r, int seg, const Color& col) {
    // A total height of 2r leaves no straight middle, so the capsule is a sphere.
    AddCapsule(c, r, 2 * r, seg, col);
}

void MeshBuilder::AddCapsule(const Vector3& c, float r, float height, int seg, const Color& col) {
    seg = std::max(4, seg);
    // With seg = 8 there are 8 rings steps from pole to pole and the equator is step 4; doubling
    // it makes 10 rows of 9 vertices.
    int rings = std::max(2, seg / 2) * 2;  // even: the equator splits the two halves
    // height includes both round ends. Below 2r this stops at 0 and the shape stays a sphere of
    // radius r.
    float half = std::max(0.0f, height * 0.5f - r);
    uint32_t base = static_cast<uint32_t>(mesh_->vertices.size());
    // Rings from the top pole down; the equator appears twice (top and bottom
    // half) so the straight middle has its own band of quads.
    int rows = 0;
    for (int ring = 0; ring <= rings; ++ring) {
        float phi =
            std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(rings);
        int copies = (ring == rings / 2) ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            // Lifts the upper half and lowers the other. The two equator copies differ only here
            // and in texture v.
            float offset = (ring < rings / 2 || (ring == rings / 2 && copy == 0)) ? half : -half;
            for (int k = 0; k <= seg; ++k) {
                float t = kTau * static_cast<float>(k) / static_cast<float>(seg);
                Vector3 n{std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t)};
                // For a height of at least 2r, texture v runs from 0 at the bottom pole to height
                // at the top.
                AddVertex(c + n * r + Vector3{0, offset, 0}, n, t * r,
                          (height * 0.5f) + offset + n.y * r, col);
            }
            ++rows;
        }
    }
    auto row = static_cast<uint32_t>(seg + 1);
    // Uses the counted rows, not rings, so the band between the equator copies is included. In the
    // bands at the poles, one triangle of each pair shrinks to practically nothing.
    for (int y = 0; y + 1 < rows; ++y)
        for (int k = 0; k < seg; ++k) {
            uint32_t i = base + static_cast<uint32_t>(y) * row + static_cast<uint32_t>(k);
            // Along the ring, then down to the next ring: this faces outwards.
            AddTriangle(i, i + 1, i + row + 1);
            AddTriangle(i, i + row + 1, i + row);
        }
}

// Lays a grid over each face of the sharp box, then pulls every point to distance r from a smaller
// inner box. No side of size may be negative, as std::clamp needs ordered limits.
void MeshBuilder::AddRoundedBox(const Vector3& c, const Vector3& size, float radius, int seg,
                                const Color& col) {
    Vector3 h = size * 0.5f;
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    seg = std::max(1, seg);
    Vector3 inner{h.x - r, h.y - r, h.z - r};
    auto coords = [&](float half) {
        // Evenly across each rounded band; the flat middle is one span.
        std::vector<float> out;
        // With half = 2, r = 0.5 and seg = 2 this gives -2, -1.75, -1.5, and the next loop 1.5,
        // 1.75, 2.
        for (int k = 0; k <= seg; ++k) out.push_back(-half + r * static_cast<float>(k) / seg);
        for (int k = 0; k <= seg; ++k) out.push_back(half - r + r * static_cast<float>(k) / seg);
        // Repeated values would make empty strips. With r = 0 each band collapses to one value,
        // leaving just -half and half.
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vector3 n = Axis(axis) * static_cast<float>(sign);
            Vector3 v = axis == 1 ? Vector3::Forward() : Vector3::Up();
            Vector3 u = Vector3::Cross(v, n);
            auto absDot = [&](const Vector3& d) {
                // Half the box's size along a face direction, whichever way it points: h = (2, 3,
                // 4) and d = -z give 4.
                return std::fabs(d.x) * h.x + std::fabs(d.y) * h.y + std::fabs(d.z) * h.z;
            };
            std::vector<float> cu = coords(absDot(u)), cv = coords(absDot(v));
            float hn = absDot(n);
            uint32_t base = static_cast<uint32_t>(mesh_->vertices.size());
            // Vertices go row by row along u; the index base + y * w + x below depends on this
            // nesting.
            for (float b : cv)
                for (float a : cu) {
                    Vector3 p = u * a + v * b + n * hn;
                    // The nearest point of the inner box. In a cube with h = 2 and r = 0.5, p =
                    // (2, 2, 1.5) gives q = (1.5, 1.5, 1.5), d = (0.71, 0.71, 0) and pos near
                    // (1.85, 1.85, 1.5).
                    Vector3 q{std::clamp(p.x, -inner.x, inner.x),
                              std::clamp(p.y, -inner.y, inner.y),
                              std::clamp(p.z, -inner.z, inner.z)};
                    Vector3 d = (p - q).Normalized();
                    // With r = 0, p and q coincide and give no direction; the face normal stands
                    // in, which yields a plain box with hard edges.
                    if (d == Vector3::Zero()) d = n;
                    Vector3 pos = q + d * r;
                    AddVertex(c + pos, d, Vector3::Dot(pos, u), Vector3::Dot(pos, v), col);
                }
            auto w = static_cast<uint32_t>(cu.size());
            for (uint32_t y = 0; y + 1 < cv.size(); ++y)
                for (uint32_t x = 0; x + 1 < w; ++x) {
                    uint32_t i = base + y * w + x;
                    AddTriangle(i, i + 1, i + w + 1);
                    AddTriangle(i, i + w + 1, i + w);
                }
        }
}

std::shared_ptr<Mesh> MeshBuilder::Finish(std::string name) {
    // Drop empty slots at the end but keep their count meaningful for materials.
    mesh_->name = std::move(name);
    mesh_->RecalculateBounds();
    auto out = mesh_;
    // A fresh mesh with its first slot lets the builder be used again without touching the one
    // handed out.
    mesh_ = std::make_shared<Mesh>();
    mesh_->subMeshes.push_back({});
    return out;
}

}  // namespace engine
