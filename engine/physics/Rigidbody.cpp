/*
 * Applies game code's forces, velocities and moves to a rigid body, whether or not it is in the
 * physics world. Most calls first ask Live for the Bullet body. If there is one, it holds the true
 * velocity and is changed directly; if not, velocity_ and angularVelocity_ hold the motion until
 * the body joins. Kinematic bodies ignore forces and velocities and are moved through a target
 * pose in the body record instead.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

using physics_internal::FromBt;
using physics_internal::ToBt;

namespace {

// Zeroes the components along frozen world axes. With constraints 122 (2 + 8 + 112) x and z become
// 0 and y passes through.
Vector3 Frozen(const Vector3& v, RigidbodyConstraints c) {
    return {HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : v.x,
            HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : v.y,
            HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : v.z};
}

Vector3 FrozenTurn(const Vector3& v, RigidbodyConstraints c) {
    return {HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : v.x,
            HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : v.y,
            HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : v.z};
}

// The Bullet body, current with every pending change, or nullptr while the
// component is out of the world.
btRigidBody* Live(physics_internal::BodyRec* rec) {
    if (!rec) return nullptr;
    rec->world->PrepareBody(*rec);
    // A record may exist without a live body; callers then fall back to the stored velocities,
    // just as with no record. The const getters come through here too, so even reading a velocity
    // can make the world bring the body up to date.
    return rec->alive ? rec->body.get() : nullptr;
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (rec_) rec_->world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (rec_) rec_->world->RemoveBody(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    // Setting the same value again must not reach the lines below, which would wipe the stored
    // velocities.
    if (value == isKinematic_) return;
    isKinematic_ = value;
    velocity_ = {};
    angularVelocity_ = {};
    if (rec_) rec_->world->BodyModeChanged(*rec_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints_ = value;
    // Stored motion along a newly frozen axis is dropped now, so it cannot come back when the axis
    // is released later.
    velocity_ = Frozen(velocity_, value);
    angularVelocity_ = FrozenTurn(angularVelocity_, value);
    if (rec_) rec_->world->BodyConstraintsChanged(*rec_);
}

Vector3 Rigidbody::velocity() const {
    if (isKinematic_) return {};
    // While the body is live the stored velocity_ may be out of date, so Bullet is asked first.
    if (btRigidBody* b = Live(rec_)) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (isKinematic_) return;
    // setLinearVelocity does not apply the linear factor itself, so the factor is multiplied in
    // here; the stored velocity goes through Frozen for the same purpose.
    if (btRigidBody* b = Live(rec_))
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    else
        velocity_ = Frozen(v, constraints_);
}

Vector3 Rigidbody::angularVelocity() const {
    if (isKinematic_) return {};
    if (btRigidBody* b = Live(rec_)) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& v) {
    if (isKinematic_) return;
    if (btRigidBody* b = Live(rec_))
        b->setAngularVelocity(ToBt(v) * b->getAngularFactor());
    else
        angularVelocity_ = FrozenTurn(v, constraints_);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* b = Live(rec_);
    // An impulse changes the speed by force / mass: 10 N·s on 2 kg adds 5 m/s. The mass test keeps
    // the division valid. Force and Acceleration need a step to act over, so they are dropped.
    if (!b) {
        // Out of the world: only the sudden kinds have something to act on.
        if (mode == ForceMode::Impulse && mass > 0)
            velocity_ = Frozen(velocity_ + force / mass, constraints_);
        else if (mode == ForceMode::VelocityChange)
            velocity_ = Frozen(velocity_ + force, constraints_);
        return;
    }
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again when it integrates, so the mass is multiplied in
            // first: for 2 kg the inverse mass is 0.5, and 3 m/s² becomes 6 N.
            b->applyCentralForce(f / b->getInvMass());
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Only the added part is multiplied by the factor; the velocity the body already has
            // is left as it is.
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(transform().rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* b = Live(rec_);
    if (!b) {
        // An impulse would need the inertia, which is read from the Bullet body, so only a direct
        // change of turn rate works here.
        if (mode == ForceMode::VelocityChange)
            angularVelocity_ = FrozenTurn(angularVelocity_ + torque, constraints_);
        return;
    }
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // In the body's own axes the inertia is a diagonal; turn there and back.
            btMatrix3x3 basis = b->getWorldTransform().getBasis();
            btVector3 inv = b->getInvInertiaDiagLocal();
            btVector3 local = basis.transpose() * t;
            // Inverts the inverse inertia axis by axis. An axis with inverse 0 cannot turn; it
            // gets 0 instead of a division by zero, and so no torque. With an inverse of 0.5, a
            // turn acceleration of 3 rad/s² about that axis needs a torque of 6.
            btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                              inv.z() > 0 ? 1 / inv.z() : 0);
            btVector3 torqueWorld = basis * (local * inertia);
            if (mode == ForceMode::Acceleration)
                b->applyTorque(torqueWorld);
            else
                b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
        }
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* b = Live(rec_);
    if (!b) {
        // Without a Bullet body there is no lever arm to work with, so the force acts as if
        // through the centre and causes no turning.
        AddForce(force, mode);
        return;
    }
    btVector3 f = ToBt(force);
    // Bullet expects the point relative to the centre of mass, in world axes, not relative to the
    // object's origin.
    btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    // Scaling by the mass makes the linear part independent of it, as the body divides by it
    // again. The turning part still depends on the ratio of mass to inertia.
    float m = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * m, rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(f * m, rel);
            break;
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (isKinematic_) return {};
    if (btRigidBody* b = Live(rec_))
        return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
    return velocity_;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = Live(rec_)) return FromBt(b->getCenterOfMassPosition());
    // Out of the world the centroid of the colliders is not at hand, so the object's position
    // stands in for it.
    return automaticCenterOfMass ? transform().position()
                                 : transform().TransformPoint(centerOfMass);
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (isKinematic_ && rec_) {
        // The target is a whole pose, so the first move fills in the current rotation. If
        // MoveRotation has already set a target, its rotation is kept, and the two calls combine
        // in either order.
        if (!rec_->hasMoveTarget) rec_->moveRotation = transform().rotation();
        rec_->hasMoveTarget = true;
        rec_->movePosition = position;
        return;
    }
    // Dynamic bodies, and kinematic ones without a record, are teleported at once.
    transform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (isKinematic_ && rec_) {
        // Mirror of MovePosition: the position is filled in only when no target is pending yet.
        if (!rec_->hasMoveTarget) rec_->movePosition = transform().position();
        rec_->hasMoveTarget = true;
        rec_->moveRotation = rotation.Normalized();
        return;
    }
    transform().SetRotation(rotation);
}

}  // namespace engine

// isKinematic and constraints are registered with their setters, so a value set through reflection
// also clears velocities and tells the world. The others are plain fields written without notice.
KERBSIDE_COMPONENT(engine::Rigidbody, "Rigidbody") {
    type.Field("mass", &engine::Rigidbody::mass)
        .Field("drag", &engine::Rigidbody::drag)
        .Field("angularDrag", &engine::Rigidbody::angularDrag)
        .Field("useGravity", &engine::Rigidbody::useGravity)
        .Field("automaticCenterOfMass", &engine::Rigidbody::automaticCenterOfMass)
        .Field("centerOfMass", &engine::Rigidbody::centerOfMass)
        .Property("isKinematic", &engine::Rigidbody::isKinematic,
                  &engine::Rigidbody::SetIsKinematic)
        .Property("constraints", &engine::Rigidbody::constraints,
                  &engine::Rigidbody::SetConstraints);
}
