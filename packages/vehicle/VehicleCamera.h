#pragma once
#include <functional>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace packages {

// Follows the player's vehicle from behind; a mode switch toggles the in-cab view.
class VehicleCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 9.0f;
    float height = 3.5f;
    float damping = 4.0f;
    bool driverView = false;

    void SetTarget(engine::GameObject* t) { target = t; }
    // Switches between chase and in-cab view and reports it to `onModeChanged`.
    void ChangeCamera();
    // The game hooks this to remember the view (the package knows nothing of the game).
    static std::function<void(bool driverView)> onModeChanged;
};

}  // namespace packages
