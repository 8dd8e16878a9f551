/*
 * Appends quads and fans to a UiDrawList as indexed triangles already mapped to screen pixels, and
 * measures the area of a batch. Each shape first calls Use, which continues the last batch or
 * opens a new one, then adds its vertices and indices and raises that batch's indexCount to match.
 * Use compares with the last batch alone, so shapes keep their drawing order even if an earlier
 * batch has the same texture.
 */
#include "engine/ui/UiMeshBuilder.h"

#include <cmath>

namespace engine {

// Sums half the absolute cross product of each triangle, so winding does not matter and
// overlapping triangles count more than once. A batch index out of range gives 0.
float UiDrawList::Area(size_t batch) const {
    if (batch >= batches.size()) return 0;
    const Batch& b = batches[batch];
    float area = 0;
    for (uint32_t k = b.firstIndex; k + 2 < b.firstIndex + b.indexCount; k += 3) {
        const Vertex& p = vertices[indices[k]];
        const Vertex& q = vertices[indices[k + 1]];
        const Vertex& r = vertices[indices[k + 2]];
        area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return area;
}

void UiMeshBuilder::Use(const UiNode& node, const TextureRef& texture) {
    if (!out_.batches.empty()) {
        UiDrawList::Batch& last = out_.batches.back();
        // Clip rectangles are compared only when both sides are clipped, as the rectangle is
        // unused otherwise.
        bool sameClip = last.clipped == node.clipped && (!node.clipped || last.clip == node.clip);
        if (last.texture == texture && sameClip) return;
    }
    UiDrawList::Batch b;
    b.texture = texture;
    // The batch starts at the current end of the indices, which is why Use must run before a shape
    // adds its own.
    b.firstIndex = static_cast<uint32_t>(out_.indices.size());
    b.clipped = node.clipped;
    b.clip = node.clip;
    out_.batches.push_back(b);
}

void UiMeshBuilder::Quad(const UiNode& node, const Rect& r, const Rect& uv, const Color& c,
                         const TextureRef& texture) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    Use(node, texture);
    // Indices count from the start of the whole vertex list, so each shape offsets its own by the
    // vertices already there.
    auto base = static_cast<uint32_t>(out_.vertices.size());
    Vector2 p[4] = {node.ToScreen(r.min()), node.ToScreen({r.xMax(), r.yMin()}),
                    node.ToScreen(r.max()), node.ToScreen({r.xMin(), r.yMax()})};
    // Same corner order as p, starting at the lower left, so that each corner gets its own texture
    // coordinate.
    Vector2 t[4] = {uv.min(), {uv.xMax(), uv.yMin()}, uv.max(), {uv.xMin(), uv.yMax()}};
    for (int k = 0; k < 4; ++k) out_.vertices.push_back({p[k].x, p[k].y, t[k].x, t[k].y, c});
    // Two triangles that share the diagonal from corner 0 to corner 2.
    out_.indices.insert(out_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    out_.batches.back().indexCount += 6;
}

void UiMeshBuilder::Fan(const UiNode& node, const std::vector<Vector2>& pts,
                        const std::vector<Vector2>& uvs, const Color& c,
                        const TextureRef& texture) {
    // Returning before Use means a rejected shape leaves no empty batch behind.
    if (pts.size() < 3 || uvs.size() != pts.size() || c.a <= 0) return;
    Use(node, texture);
    auto base = static_cast<uint32_t>(out_.vertices.size());
    for (size_t k = 0; k < pts.size(); ++k) {
        Vector2 s = node.ToScreen(pts[k]);
        out_.vertices.push_back({s.x, s.y, uvs[k].x, uvs[k].y, c});
    }
    // Makes two triangles fewer than points: five points give (0,1,2), (0,2,3) and (0,3,4).
    for (uint32_t k = 1; k + 1 < pts.size(); ++k) {
        out_.indices.insert(out_.indices.end(), {base, base + k, base + k + 1});
        out_.batches.back().indexCount += 3;
    }
}

void UiMeshBuilder::Polygon(const UiNode& node, const std::vector<Vector2>& pts,
                            const std::vector<Vector2>& uvs, const std::vector<Color>& colors,
                            const TextureRef& texture) {
    // No alpha test here, unlike Fan: each point has its own colour, and a transparent one may
    // fade into a visible one.
    if (pts.size() < 3 || uvs.size() != pts.size() || colors.size() != pts.size()) return;
    Use(node, texture);
    auto base = static_cast<uint32_t>(out_.vertices.size());
    for (size_t k = 0; k < pts.size(); ++k) {
        Vector2 s = node.ToScreen(pts[k]);
        out_.vertices.push_back({s.x, s.y, uvs[k].x, uvs[k].y, colors[k]});
    }
    for (uint32_t k = 1; k + 1 < pts.size(); ++k) {
        out_.indices.insert(out_.indices.end(), {base, base + k, base + k + 1});
        out_.batches.back().indexCount += 3;
    }
}

}  // namespace engine
