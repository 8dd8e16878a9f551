#pragma once
#include "engine/core/Vector3.h"

namespace engine {

class Collider;

struct RaycastHit2D {
    Vector3 point;  // z is 0
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

// The flat (x, y) physics world. The game builds no 2-D colliders, so this
// world is always empty and every query reports no hit; it exists so that
// code written against both worlds runs unchanged.
class Physics2D {
public:
    // Casts from (origin.x, origin.y) along (direction.x, direction.y).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit2D& hit,
                        float distance, int layerMask = -1);
};

}  // namespace engine
