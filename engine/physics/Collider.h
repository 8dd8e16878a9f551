#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/object/Component.h"

namespace engine {

class Rigidbody;

namespace physics_internal {
class WorldImpl;
struct ColliderRec;
}  // namespace physics_internal

// The shape a collider stands for, in its object's own space before the
// object's scale is applied.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};                           // box: full size
    float radius = 0.5f;                             // sphere, capsule
    float height = 2.0f;                             // capsule: end to end, caps included
    int direction = 1;                               // capsule axis: 0 x, 1 y, 2 z
    const std::vector<Vector3>* vertices = nullptr;  // mesh
    const std::vector<int>* triangles = nullptr;     // mesh: three indexes per triangle
};

// A shape in the physics world. Without a body (see Rigidbody) it is static;
// on a body it moves with it. A trigger takes no part in collisions: it
// reports what enters and leaves it (OnTriggerEnter/Exit on the components
// of both objects). Trigger calls need a body (dynamic or kinematic) or a
// character controller on at least one side; collision calls need a dynamic
// body on at least one side.
//
// Disabling the collider, deactivating its object or destroying it takes it
// out of the world at once: every trigger or collision it was in sends its
// exit call from inside that call.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // Surface friction, 0 (ice) to 1 and more; two surfaces combine as the
    // geometric mean. A body uses the values of its first solid collider.
    float friction() const { return friction_; }
    void SetFriction(float value);
    // 0 no bounce .. 1 full bounce; combined like friction.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float value);

    // The body this collider is part of (or rides on, for a trigger), if any.
    Rigidbody* attachedRigidbody() const;
    // True while the collider is in the physics world.
    bool IsInWorld() const { return rec_ != nullptr; }

    virtual ColliderShape Shape() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when their shape changed.
    void ShapeChanged();
    // The world's record of this collider, while it is in the world.
    physics_internal::ColliderRec* record() const { return rec_; }

private:
    friend class physics_internal::WorldImpl;

    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    physics_internal::ColliderRec* rec_ = nullptr;
};

}  // namespace engine
