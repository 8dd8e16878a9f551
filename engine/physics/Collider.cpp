/*
 * Ties a collider component to its record in the physics world. OnEnable adds it, OnDisable and
 * the destructor take it out, and the setters report changes through ShapeChanged. Without a
 * record ShapeChanged does nothing, so settings may be changed before the collider is enabled.
 */
#include "engine/physics/Collider.h"

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

Collider::~Collider() {
    // Deleted without the usual calls (the world is going away): no exit calls.
    if (rec_) rec_->world->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
    PhysicsWorld::Current().impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (rec_) rec_->world->RemoveCollider(*this, true);
}

void Collider::ShapeChanged() {
    if (rec_) rec_->world->ColliderChanged(*rec_);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::SetFriction(float value) {
    friction_ = value;
    ShapeChanged();
}

void Collider::SetBounciness(float value) {
    bounciness_ = value;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (rec_) {
        rec_->world->Flush();
        // rec_ is tested again after the Flush and not assumed to have survived it.
        if (rec_ && rec_->owner) return rec_->owner->comp;
        return nullptr;
    }
    // Outside the world there is no owner on record, so the object hierarchy is searched instead.
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::Collider, "Collider") {
    type.Property("isTrigger", &engine::Collider::isTrigger, &engine::Collider::SetIsTrigger)
        .Property("friction", &engine::Collider::friction, &engine::Collider::SetFriction)
        .Property("bounciness", &engine::Collider::bounciness, &engine::Collider::SetBounciness);
}
