#pragma once
#include <functional>

#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace packages {

// Follows the player's vehicle from behind, or sits in the cab. In the chase
// view the camera keeps `distance` behind the target (measured flat), along
// the target's heading eased by `rotationDamping`, at `height` above it eased
// by `damping`, and looks at the point `lookHeight` above the target. In the
// driver view it sits at `driverViewOffset` in the target's own space and
// looks where the target looks. Runs after every frame's updates.
class VehicleCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 9.0f;
    float height = 3.5f;
    float damping = 4.0f;          // height easing, per second
    float rotationDamping = 3.0f;  // heading easing, per second
    float lookHeight = 1.5f;
    engine::Vector3 driverViewOffset{0, 2.2f, 4.5f};
    bool driverView = false;

    // Starts following `t`, jumping straight to the chase position.
    void SetTarget(engine::GameObject* t);
    // Switches between chase and in-cab view and reports it to `onModeChanged`.
    void ChangeCamera();
    // Turns the chase view around the target (touch drag), in degrees.
    void Orbit(float yawDegrees) { orbitYaw += yawDegrees; }
    float orbitYaw = 0;

    // The game hooks this to remember the view (the package knows nothing of the game).
    static std::function<void(bool driverView)> onModeChanged;

protected:
    void LateUpdate() override;

private:
    bool placed_ = false;
    float yaw_ = 0;
};

}  // namespace packages
