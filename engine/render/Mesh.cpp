/*
 * Computes a mesh's bounds and regroups its triangles into ground squares that can be drawn
 * separately. CutIntoCells refreshes the bounds first, since the grid starts at their minimum
 * corner, then reorders indices within each sub-mesh and records one cluster per occupied square.
 * Vertices and sub-mesh ranges stay as they are. Clusters hold index ranges, so changing indices
 * afterwards calls for a new cut.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextMeshId{1};
}  // namespace

Mesh::Mesh() : id_(g_nextMeshId++) {}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        min_ = max_ = {};
        radius_ = 0;
        return;
    }
    min_ = max_ = vertices[0].position;
    for (const Vertex& v : vertices) {
        min_ = {std::min(min_.x, v.position.x), std::min(min_.y, v.position.y),
                std::min(min_.z, v.position.z)};
        max_ = {std::max(max_.x, v.position.x), std::max(max_.y, v.position.y),
                std::max(max_.z, v.position.z)};
    }
    // The sphere sits on the finished box's centre, hence the second pass. Measuring to the
    // vertices can beat the half diagonal: six points at distance 1 along the axes give 1, not
    // 1.73.
    Vector3 c = boundsCenter();
    float r2 = 0;
    for (const Vertex& v : vertices) r2 = std::max(r2, (v.position - c).SqrMagnitude());
    radius_ = std::sqrt(r2);
    MarkChanged();
}

void Mesh::CutIntoCells(float cellSize) {
    clusters.clear();
    // Written as a negation so that a NaN size is turned away along with zero and negative ones.
    if (vertices.empty() || !(cellSize > 0)) return;
    RecalculateBounds();
    auto cells = [&](float extent) {
        // Rounds up and gives at least one square, so a flat extent still works: 25 across with
        // size 10 makes 3.
        return std::max(1, static_cast<int>(std::ceil(extent / cellSize)));
    };
    const int columns = cells(max_.x - min_.x), rows = cells(max_.z - min_.z);
    // A separate buffer, because the sort still reads the old order while it writes the new one.
    std::vector<uint32_t> regrouped(indices.size());
    std::vector<uint32_t> cellOf;
    for (int s = 0; s < subMeshCount(); ++s) {
        const SubMesh& sm = subMeshes[static_cast<size_t>(s)];
        const uint32_t triangles = sm.indexCount / 3;
        // A counting sort by square keeps each square's triangles in order.
        cellOf.assign(triangles, 0);
        // One entry longer than the grid: the tally for square k goes to k + 1, so the running sum
        // leaves each square's start at k. Tallies 2, 0, 3 give {0, 2, 2, 5}.
        std::vector<uint32_t> count(static_cast<size_t>(columns * rows) + 1, 0);
        for (uint32_t t = 0; t < triangles; ++t) {
            const uint32_t* tri = &indices[sm.firstIndex + t * 3];
            Vector3 c = (vertices[tri[0]].position + vertices[tri[1]].position +
                         vertices[tri[2]].position) /
                        3.0f;
            // A centre on the far edge would fall one past the grid: 20 across with size 10 gives
            // index 2, clamped to 1.
            int cx = std::clamp(static_cast<int>((c.x - min_.x) / cellSize), 0, columns - 1);
            int cz = std::clamp(static_cast<int>((c.z - min_.z) / cellSize), 0, rows - 1);
            cellOf[t] = static_cast<uint32_t>(cz * columns + cx);
            ++count[cellOf[t] + 1];
        }
        for (size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
        // This copy moves forward as triangles are placed; count must stay intact for the cluster
        // ranges below.
        std::vector<uint32_t> start(count.begin(), count.end() - 1);
        for (uint32_t t = 0; t < triangles; ++t) {
            uint32_t at = sm.firstIndex + start[cellOf[t]]++ * 3;
            std::copy_n(&indices[sm.firstIndex + t * 3], 3, &regrouped[at]);
        }
        for (size_t cell = 0; cell + 1 < count.size(); ++cell) {
            // Equal neighbours mean an empty square, which gets no cluster.
            if (count[cell + 1] == count[cell]) continue;
            Cluster cl;
            cl.subMesh = s;
            cl.firstIndex = sm.firstIndex + count[cell] * 3;
            cl.indexCount = (count[cell + 1] - count[cell]) * 3;
            // Measured from the vertices, not the square, because triangles may reach over its
            // edges.
            Vector3 lo = vertices[regrouped[cl.firstIndex]].position, hi = lo;
            for (uint32_t i = cl.firstIndex; i < cl.firstIndex + cl.indexCount; ++i) {
                const Vector3& p = vertices[regrouped[i]].position;
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
            cl.center = (lo + hi) * 0.5f;
            cl.radius = (hi - lo).Magnitude() * 0.5f;
            clusters.push_back(cl);
        }
        // Whatever lies past the last whole triangle stays where it was.
        for (uint32_t i = sm.firstIndex + triangles * 3; i < sm.firstIndex + sm.indexCount; ++i)
            regrouped[i] = indices[i];
    }
    // Indices outside every slot stay as they were.
    std::vector<bool> inSlot(indices.size(), false);
    // regrouped began as zeros, so indices that no sub-mesh covers have to be found and copied
    // back.
    for (const SubMesh& sm : subMeshes)
        std::fill_n(inSlot.begin() + sm.firstIndex, sm.indexCount, true);
    for (size_t i = 0; i < indices.size(); ++i)
        if (!inSlot[i]) regrouped[i] = indices[i];
    indices = std::move(regrouped);
    MarkChanged();
}

}  // namespace engine
