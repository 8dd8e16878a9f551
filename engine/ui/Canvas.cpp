/*
 * Turns the window size into a canvas scale and keeps the canvas listed in the render registry
 * while it is enabled. The registry found in OnEnable is remembered, so OnDisable and the
 * destructor take the canvas out of that same one. size() divides the window's pixels by
 * scaleFactor().
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Canvas::~Canvas() {
    if (registry_) RenderRegistry::Remove(registry_->canvases, this);
}

void Canvas::OnEnable() {
    registry_ = RenderRegistry::Current();
    if (registry_) RenderRegistry::Add(registry_->canvases, this);
}

void Canvas::OnDisable() {
    if (registry_) RenderRegistry::Remove(registry_->canvases, this);
}

float Canvas::scaleFactor() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // A reference side below 1 counts as 1, so the ratios below never divide by zero.
    float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
    switch (scaleMode) {
        case CanvasScaleMode::ConstantPixelSize:
            return 1.0f;
        case CanvasScaleMode::ScaleWithScreen: {
            float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms lets opposite ratios cancel: twice the reference width and half
            // its height with m = 0.5 give exp2(1 + (-1 - 1) * 0.5) = 1, where a plain average
            // would give 1.25.
            float lw = std::log2(w / rw), lh = std::log2(h / rh);
            return std::exp2(lw + (lh - lw) * m);
        }
        case CanvasScaleMode::Expand:
            // With the 1280x720 reference, a 1920x720 window gives min(1.5, 1) = 1, so the canvas
            // gains width instead of cropping height.
            return std::min(w / rw, h / rh);
    }
    return 1.0f;
}

Vector2 Canvas::size() const {
    // The floor keeps the divisions finite when a window side of zero makes the scale 0.
    float s = std::max(1e-4f, scaleFactor());
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject()->transform().parent(); p; p = p->transform().parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::Canvas, "Canvas") {
    type.Field("sortingOrder", &engine::Canvas::sortingOrder)
        .Field("referenceResolution", &engine::Canvas::referenceResolution)
        .Field("scaleMode", &engine::Canvas::scaleMode)
        .Field("matchWidthOrHeight", &engine::Canvas::matchWidthOrHeight);
}
