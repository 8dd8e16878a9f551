/*
 * Keeps enabled cameras listed in the current RenderRegistry and computes their view and
 * projection. A camera remembers the registry it joined, so it leaves that same one even if
 * another has become current. The static lookups work on a sorted copy of the list.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Camera::~Camera() {
    if (registry_) RenderRegistry::Remove(registry_->cameras, this);
}

void Camera::OnEnable() {
    registry_ = RenderRegistry::Current();
    if (registry_) RenderRegistry::Add(registry_->cameras, this);
}

void Camera::OnDisable() {
    if (registry_) RenderRegistry::Remove(registry_->cameras, this);
}

std::vector<Camera*> Camera::allCameras() {
    RenderRegistry* r = RenderRegistry::Current();
    if (!r) return {};
    // Sorting a copy leaves the registry in the order of enabling, which the stable sort relies on
    // for equal depths.
    std::vector<Camera*> out = r->cameras;
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    std::vector<Camera*> all = allCameras();
    // The list is sorted, so of several tagged cameras the one with the lowest depth is returned.
    for (Camera* c : all)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

Matrix4x4 Camera::ViewMatrix() const {
    return Matrix4x4::View(transform().position(), transform().rotation());
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    // Keeps near above zero and far beyond it, as equal planes would make the projection divide by
    // zero: 0 and 0 become 0.01 and 0.02.
    float n = std::max(0.01f, nearClipPlane);
    float f = std::max(n + 0.01f, farClipPlane);
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect, n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, float w, float h) const {
    Vector3 local = ViewMatrix().MultiplyPoint3x4(world);
    // Maps -1..1 to pixels: at width 800, ndc.x = 0.5 gives 0.75 * 800 = 600. The height is raised
    // to at least 1 to avoid dividing by zero.
    Vector3 ndc = ProjectionMatrix(w / std::max(1.0f, h)).MultiplyPoint(local);
    return {(ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, local.z};
}

}  // namespace engine

// These strings are the keys used in scene data, so renaming one breaks existing scenes.
KERBSIDE_COMPONENT(engine::Camera, "Camera") {
    type.Field("fieldOfView", &engine::Camera::fieldOfView)
        .Field("nearClipPlane", &engine::Camera::nearClipPlane)
        .Field("farClipPlane", &engine::Camera::farClipPlane)
        .Field("depth", &engine::Camera::depth)
        .Field("clearFlags", &engine::Camera::clearFlags)
        .Field("backgroundColor", &engine::Camera::backgroundColor)
        .Field("cullingMask", &engine::Camera::cullingMask);
}
