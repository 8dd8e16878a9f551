#pragma once
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point where two colliders touch, seen from the receiving side.
struct ContactPoint {
    Vector3 point;                     // world space, midway between the two surfaces
    Vector3 normal;                    // points from the other collider towards this one
    float separation = 0;              // negative while the two overlap
    Collider* thisCollider = nullptr;  // the receiver's collider
    Collider* otherCollider = nullptr;
};

// What a collision call receives: the other side of the contact. The
// pointers are valid for the duration of the call only (keep a Ref to hold
// on to an object).
struct Collision {
    GameObject* gameObject = nullptr;  // the other collider's object (its tag is gameObject->tag)
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the body the other collider belongs to, if any
    // Velocity of the other side minus the receiver's, at the first contact
    // point, as it was just before the step in which they met. Its length is
    // the impact speed.
    Vector3 relativeVelocity;
    // Sum of the impulses the solver applied at the points (zero on exit).
    Vector3 impulse;
    std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace engine
