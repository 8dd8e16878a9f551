/*
 * Holds the settings of a capsule and hands them to the physics world as a plain ColliderShape. A
 * setter stores its value first and then calls ShapeChanged, so whoever asks for Shape in response
 * sees the new state. Shape copies the fields out unscaled.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    // The sign is dropped: -0.5 is stored as 0.5.
    radius_ = std::fabs(value);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height_ = std::fabs(value);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
    // A refused value keeps the old direction and skips ShapeChanged, so direction_ stays within 0
    // to 2. The object's path is added to the message only when there is an object.
    if (value < 0 || value > 2) {
        Log::Error("CapsuleCollider" +
                   (gameObject() ? " on '" + gameObject()->Path() + "'" : std::string()) +
                   ": direction " + std::to_string(value) + " is not 0 (x), 1 (y) or 2 (z)");
        return;
    }
    direction_ = value;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::CapsuleCollider, "CapsuleCollider") {
    type.Base<engine::Collider>()
        .Property("center", &engine::CapsuleCollider::center, &engine::CapsuleCollider::SetCenter)
        .Property("radius", &engine::CapsuleCollider::radius, &engine::CapsuleCollider::SetRadius)
        .Property("height", &engine::CapsuleCollider::height, &engine::CapsuleCollider::SetHeight)
        .Property("direction", &engine::CapsuleCollider::direction,
                  &engine::CapsuleCollider::SetDirection);
}
