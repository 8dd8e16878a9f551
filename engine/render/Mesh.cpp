#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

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
    Vector3 c = boundsCenter();
    float r2 = 0;
    for (const Vertex& v : vertices) r2 = std::max(r2, (v.position - c).SqrMagnitude());
    radius_ = std::sqrt(r2);
    MarkChanged();
}

}  // namespace engine
