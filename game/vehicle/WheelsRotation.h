#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Spins a wheel model about its own x axis by `speed` degrees every frame
// while RotActive (so faster at higher frame rates, as the scenes expect).
class WheelsRotation : public engine::Component {
public:
    bool RotActive = true;
    float speed = 15.0f;  // degrees per frame
    // The wheel (its own object when not set); "transform" in scene data.
    engine::Ref<engine::GameObject> wheel;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
