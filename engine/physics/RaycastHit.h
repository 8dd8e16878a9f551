#pragma once
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;

// The result of a ray cast or sweep. `collider` is valid until the end of
// the frame at most (objects go away at the end of the frame).
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;  // along the ray from its origin (0 for shapes overlapping at the start)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
};

}  // namespace engine
