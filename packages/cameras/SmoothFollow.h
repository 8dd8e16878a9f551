#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace packages {

// Keeps the camera at `distance` behind and `height` above the target,
// easing height and heading with the two damping rates.
class SmoothFollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;

protected:
    void LateUpdate() override;
};

}  // namespace packages
