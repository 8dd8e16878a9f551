#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"

namespace engine {

namespace physics_internal {
class WorldImpl;
struct BodyRec;
}  // namespace physics_internal

// Which motions a body may not make. The values are bit flags and are stored
// in scene data as their sum: 122 freezes x and z position and every rotation.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Force: newtons, applied over the next step. Acceleration: m/s², mass ignored.
// Impulse: N·s, at once. VelocityChange: m/s, at once, mass ignored.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A body moved by the physics world. Every enabled collider on its object and
// on its children (down to the next body) is part of it. While the component
// is disabled or its object inactive the body is out of the world; its
// colliders then stand still as static ones.
//
// Moving the object's transform by code teleports the body (velocity kept);
// the world writes the simulated pose back to the transform after every
// step. A kinematic body is moved only by code and pushes dynamic bodies
// when moved with MovePosition/MoveRotation.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;          // kg; read before every step
    float drag = 0.0f;          // linear damping per second: v *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f;  // the same for the turn rate
    bool useGravity = true;
    // With the automatic setting the body balances on the centroid of its
    // solid colliders; otherwise on `centerOfMass`, in the object's own space.
    bool automaticCenterOfMass = true;
    Vector3 centerOfMass;

    bool isKinematic() const { return isKinematic_; }
    // Switching to kinematic stops the body; switching back starts it at rest.
    void SetIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    // Frozen axes are world axes; a frozen position holds its exact value.
    void SetConstraints(RigidbodyConstraints value);

    // m/s. Ignored while kinematic (reads zero then).
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // rad/s about the world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& v);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // Velocity of a world point riding on the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 worldCenterOfMass() const;

    // For kinematic bodies: reach this pose at the end of the next step,
    // pushing what is in the way. Dynamic bodies are simply teleported.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // True while the body takes part in the simulation.
    bool IsSimulated() const { return rec_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_internal::WorldImpl;

    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Kept while the body is out of the world; handed over when it joins.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    physics_internal::BodyRec* rec_ = nullptr;
};

}  // namespace engine
