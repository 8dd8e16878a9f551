/*
 * Describes a ball to the Collider base class; each setter must call ShapeChanged after storing
 * its value so that the change is reported.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    // The sign is dropped, so -2 is stored as 2 and the radius is never negative.
    radius_ = std::fabs(value);
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::SphereCollider, "SphereCollider") {
    type.Base<engine::Collider>()
        .Property("center", &engine::SphereCollider::center, &engine::SphereCollider::SetCenter)
        .Property("radius", &engine::SphereCollider::radius, &engine::SphereCollider::SetRadius);
}
