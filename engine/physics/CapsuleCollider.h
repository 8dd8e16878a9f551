#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A cylinder with half-ball ends along one local axis (`direction`: 0 x,
// 1 y, 2 z). `height` is the full length, ends included; a height below
// twice the radius makes it a ball.
class CapsuleCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);
    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }
    void SetHeight(float value);
    int direction() const { return direction_; }
    // Values other than 0, 1 and 2 are refused with an error in the log.
    void SetDirection(int value);

    ColliderShape Shape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
