/*
 * Keeps a value within its bounds and shows it by moving the anchors of the fill and handle.
 * Pointer presses and drags are converted to a fraction of the track, which goes to
 * SetNormalizedValue; in the other direction, UpdateVisuals turns the stored value into a fraction
 * and then into anchors. SetValue is the path here that raises onValueChanged, and only after the
 * value and visuals are up to date.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

float Slider::Clean(float v) const {
    // The bounds may be given in reverse, but std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clean(v);
    // Compared after cleaning, so dragging within one whole-number step raises no event.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke();
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero. Reversed bounds still work: from 10 to 0, a value of 3
    // gives 0.7.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The bounds or wholeNumbers may have changed since the value was stored, so it is cleaned
    // again, without an event.
    value_ = Clean(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = horizontal ? 0 : 1;
    auto set = [](Vector2& v, int a, float x) { (a == 0 ? v.x : v.y) = x; };
    // The fill stretches from the starting edge to the value. At 0.3 from right to left,
    // anchorMin.x is 0.7 and anchorMax.x stays 1.
    if (RectTransform* f = fillRect.Get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {1, 1};
        set(reversed ? f->anchorMin : f->anchorMax, axis, reversed ? 1 - t : t);
    }
    // Both handle anchors meet at the value along the slider's axis, pinning it there, and still
    // span the parent across it.
    if (RectTransform* h = handleRect.Get()) {
        float at = reversed ? 1 - t : t;
        h->anchorMin = {0, 0};
        h->anchorMax = {1, 1};
        set(h->anchorMin, axis, at);
        set(h->anchorMax, axis, at);
    }
}

void Slider::FollowPointer(const PointerEventData& e) {
    if (!IsInteractable()) return;
    // The track is the parent of the handle, else of the fill, because their anchors are fractions
    // of that parent. The slider's own object is the last resort.
    const GameObject* area = gameObject();
    if (RectTransform* h = handleRect.Get(); h && h->gameObject()->transform().parent())
        area = h->gameObject()->transform().parent();
    else if (RectTransform* f = fillRect.Get(); f && f->gameObject()->transform().parent())
        area = f->gameObject()->transform().parent();
    UiNode n;
    if (!UiLayout::Resolve(*area, n)) return;
    // Undoing the screen transform first lets rotated and scaled sliders follow the pointer along
    // their own axis.
    Vector2 local = n.toScreen.Inverse().Apply(e.position);
    bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float t = horizontal ? (local.x - n.rect.x) / std::max(1e-4f, n.rect.width)
                         : (local.y - n.rect.y) / std::max(1e-4f, n.rect.height);
    // Pointers beyond the track hold the value at its end. On a track from -100 to 100, local x =
    // 50 gives 0.75, or 0.25 when running right to left.
    t = std::clamp(t, 0.0f, 1.0f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base class counts the press and updates the tint; the value then jumps to the pointer
    // without waiting for a drag.
    Selectable::OnPointerDown(e);
    FollowPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    FollowPointer(e);
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::Slider, "Slider") {
    // Writing the value through reflection uses the setter that raises no event.
    type.Base<engine::Selectable>()
        .Field("minValue", &engine::Slider::minValue)
        .Field("maxValue", &engine::Slider::maxValue)
        .Field("wholeNumbers", &engine::Slider::wholeNumbers)
        .Field("direction", &engine::Slider::direction)
        .Field("fillRect", &engine::Slider::fillRect)
        .Field("handleRect", &engine::Slider::handleRect)
        .Property("value", &engine::Slider::value, &engine::Slider::SetValueWithoutNotify)
        .Field("onValueChanged", &engine::Slider::onValueChanged);
}
