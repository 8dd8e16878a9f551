/*
 * Keeps a box's center and size, reports changes through ShapeChanged, and packs both into a
 * ColliderShape on request.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
    // Signs are dropped so the stored size is not negative: (-2, 1, 3) becomes (2, 1, 3).
    size_ = {std::fabs(value.x), std::fabs(value.y), std::fabs(value.z)};
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

}  // namespace engine

// Registering the setters makes reflected writes go through the same sign handling and change
// notice.
KERBSIDE_COMPONENT(engine::BoxCollider, "BoxCollider") {
    type.Base<engine::Collider>()
        .Property("center", &engine::BoxCollider::center, &engine::BoxCollider::SetCenter)
        .Property("size", &engine::BoxCollider::size, &engine::BoxCollider::SetSize);
}
