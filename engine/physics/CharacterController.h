#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// What a Move touched, as bit flags.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// An upright capsule for walking figures, moved only by Move: it slides
// along walls, climbs steps up to `stepOffset` and slopes up to `slopeLimit`,
// and never passes through solid colliders. It applies no gravity of its own
// (SimpleMove does). Dynamic bodies bump into it as into a kinematic body,
// and it sets off triggers like a body does. Colliders on the same object and
// its children are ignored by its moves.
class CharacterController : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);
    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }
    void SetHeight(float value);
    float slopeLimit = 45.0f;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.02f;  // gap kept to surfaces
    float minMoveDistance = 0.0f;

    // Moves by `motion` (world units) with collisions; returns what it touched.
    CollisionFlags Move(const Vector3& motion);
    // Moves at `speed` (units per second, y ignored) over this frame's time
    // with gravity; returns whether it stands on the ground.
    bool SimpleMove(const Vector3& speed);

    // Touching the ground during the last Move.
    bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Of the last Move, in units per second.
    Vector3 velocity() const { return velocity_; }

    ColliderShape Shape() const override;

private:
    Vector3 center_{0, 1, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0;  // SimpleMove's gravity
};

}  // namespace engine
