#pragma once
#include <functional>

#include "engine/ui/UiNode.h"

namespace engine {

class GameObject;
class Canvas;

// Lays interface elements out from their canvas down (see RectTransform for
// the rules). Used for drawing, for routing pointers and by RectTransform's
// own screen queries, so all three always agree.
class UiLayout {
public:
    // The frame of a root canvas: the whole screen, in canvas units.
    static UiNode Root(Canvas& canvas);
    // The frame of `child` inside `parent`'s.
    static UiNode Child(const UiNode& parent, const GameObject& child);
    // From the root canvas down to `object`; false when it is not under an
    // active, enabled root canvas.
    static bool Resolve(const GameObject& object, UiNode& out);
    // Root canvases that are active and enabled, back to front (sorting
    // order, then the order they were enabled).
    static std::vector<Canvas*> RootCanvases();
    // Visits the active elements of every root canvas in drawing order
    // (back to front). Disabled nested canvases hide their subtrees.
    static void Walk(const std::function<void(const GameObject&, const UiNode&)>& visit);
};

}  // namespace engine
