/*
 * Answers where an element lies by having UiLayout resolve its node afresh on each query, so
 * nothing is cached here. ScreenRect builds on ScreenCorners, while rect and ContainsScreenPoint
 * use the resolved node directly.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// If the layout cannot be resolved, a sizeDelta of 100x100 with a centred pivot gives (-50, -50,
// 100, 100).
Rect RectTransform::rect() const {
    UiNode n;
    if (UiLayout::Resolve(*gameObject(), n)) return n.rect;
    // Outside a canvas only the size delta is known.
    return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    UiNode n;
    // Without a layout the four corners are identical default points, so ScreenRect has zero size.
    if (!UiLayout::Resolve(*gameObject(), n)) return {};
    const Rect& r = n.rect;
    return {n.ToScreen(r.min()), n.ToScreen({r.xMin(), r.yMax()}), n.ToScreen(r.max()),
            n.ToScreen({r.xMax(), r.yMin()})};
}

Rect RectTransform::ScreenRect() const {
    auto c = ScreenCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // A rotated element may have any corner outermost, so all of them are compared.
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    UiNode n;
    return UiLayout::Resolve(*gameObject(), n) && n.Contains(p);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk does not stop at the first canvas: later finds overwrite earlier ones, leaving the
    // outermost.
    for (GameObject* o = gameObject(); o; o = o->transform().parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

// Leaves the pivot alone; with zero offset and zero extra size it does not affect the area
// covered.
void RectTransform::SetFill() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::RectTransform, "RectTransform") {
    type.Field("anchorMin", &engine::RectTransform::anchorMin)
        .Field("anchorMax", &engine::RectTransform::anchorMax)
        .Field("anchoredPosition", &engine::RectTransform::anchoredPosition)
        .Field("sizeDelta", &engine::RectTransform::sizeDelta)
        .Field("pivot", &engine::RectTransform::pivot);
}
