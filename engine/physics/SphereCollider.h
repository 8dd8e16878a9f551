#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A ball of `radius` around `center`; the largest axis of the object's scale
// scales the radius.
class SphereCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);
    float radius() const { return radius_; }
    void SetRadius(float value);

    ColliderShape Shape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
