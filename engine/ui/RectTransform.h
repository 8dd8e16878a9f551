#pragma once
#include <array>

#include "engine/core/Vector2.h"
#include "engine/object/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// Where an interface element sits inside its parent's rectangle, the usual
// way: anchors are fractions of the parent's rectangle (equal anchors pin a
// point, different ones stretch), `anchoredPosition` moves the pivot from the
// anchor point, `sizeDelta` is the size beyond the anchors' span, and the
// pivot (a fraction of the own rectangle) is the point positioned, rotated
// and scaled about. Units are canvas units (reference pixels), y up.
// The object's Transform adds its local scale (x, y) and rotation about z;
// its local position is not used for interface elements.
// An object under a canvas without a RectTransform fills its parent.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // The own rectangle relative to the pivot, in canvas units.
    Rect rect() const;
    // Corners on the screen in pixels: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector2, 4> ScreenCorners() const;
    // The smallest screen rectangle (pixels) holding the corners.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 p) const;
    // The root canvas this element is drawn by, or nullptr outside a canvas.
    Canvas* canvas() const;

    // Stretches over the whole parent with no margins.
    void SetFill();
};

}  // namespace engine
