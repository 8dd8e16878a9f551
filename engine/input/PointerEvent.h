#pragma once
#include "engine/core/Vector2.h"

namespace engine {

// The mouse's left button is pointer -1; fingers are 0, 1, 2... in the order
// they touched (a lifted finger's number is given to the next new finger).
constexpr int kMousePointerId = -1;

// A press, move or release of one pointer, in the order they happened.
// Positions are in pixels from the lower-left corner of the window.
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    int pointerId = kMousePointerId;
    Vector2 position;
};

}  // namespace engine
