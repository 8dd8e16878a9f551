/*
 * Holds the points of a line and lists the component in the current RenderRegistry while it is
 * enabled; the point list is sized first, then filled by index, and WorldPositions gives the
 * result in world space.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

LineRenderer::~LineRenderer() {
    if (registry_) RenderRegistry::Remove(registry_->lineRenderers, this);
}

void LineRenderer::OnEnable() {
    // Remembered so that OnDisable and the destructor remove from the list joined here, even if
    // Current() returns another registry by then.
    registry_ = RenderRegistry::Current();
    if (registry_) RenderRegistry::Add(registry_->lineRenderers, this);
}

void LineRenderer::OnDisable() {
    if (registry_) RenderRegistry::Remove(registry_->lineRenderers, this);
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line. Growing keeps the old points and appends default ones, so
    // call this before SetPosition.
    positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer on '" + gameObject()->name + "': position " +
                   std::to_string(index) + " out of range (count " +
                   std::to_string(positionCount()) + ")");
        return;
    }
    positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike in SetPosition, a bad index is not logged; the default Vector3 looks the same as a
    // real point with that value.
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    // These points need no transform. Either way the caller gets a copy, so editing it does not
    // move the line.
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const Vector3& p : positions) out.push_back(transform().TransformPoint(p));
    return out;
}

}  // namespace engine

using engine::LineRenderer;

KERBSIDE_COMPONENT(LineRenderer, "LineRenderer") {
    type.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("material", &LineRenderer::material);
}
