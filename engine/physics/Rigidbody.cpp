#include "engine/physics/Rigidbody.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void Rigidbody::SetIsKinematic(bool value) {
    isKinematic_ = value;
    if (value) {
        velocity_ = {};
        angularVelocity_ = {};
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) { constraints_ = value; }

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!isKinematic_) velocity_ = v;
}

void Rigidbody::SetAngularVelocity(const Vector3& v) {
    if (!isKinematic_) angularVelocity_ = v;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_ || mass <= 0) return;
    switch (mode) {
        case ForceMode::Impulse: velocity_ += force / mass; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
        // Continuous forces act over the fixed step; the physics world applies them.
        case ForceMode::Force:
        case ForceMode::Acceleration: break;
    }
}

void Rigidbody::AddTorque(const Vector3&, ForceMode) {}

}  // namespace engine

KERBSIDE_COMPONENT(engine::Rigidbody, "Rigidbody") {
    type.Field("mass", &engine::Rigidbody::mass)
        .Field("drag", &engine::Rigidbody::drag)
        .Field("angularDrag", &engine::Rigidbody::angularDrag)
        .Field("useGravity", &engine::Rigidbody::useGravity)
        .Property("isKinematic", &engine::Rigidbody::isKinematic, &engine::Rigidbody::SetIsKinematic)
        .Property("constraints", &engine::Rigidbody::constraints,
                  &engine::Rigidbody::SetConstraints);
}
