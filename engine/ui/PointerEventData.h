#pragma once
#include "engine/core/Vector2.h"
#include "engine/object/Ref.h"

namespace engine {

class GameObject;

// What a pointer handler is told about the press, drag or release.
// Positions are in screen pixels from the lower-left corner.
struct PointerEventData {
    int pointerId = -1;  // -1 the mouse, 0.. fingers
    Vector2 position;
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;  // where the pointer went down
    bool dragging = false;
    Ref<GameObject> pointerPress;  // the object handling the press
    Ref<GameObject> pointerDrag;   // the object handling the drag
    Ref<GameObject> hit;           // the element under the pointer (top-most)
};

}  // namespace engine
