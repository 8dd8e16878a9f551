#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Drives a vehicle model of the menu and the garage from where it stands to
// a target over `timeToLerp` seconds (turning to the target's rotation too
// with AdoptRotation), its wheels spinning at the forward or reverse speed of
// its garage record (`VehicleAttributes`) meanwhile.
class AIVehicleLerp : public engine::Component {
public:
    // The garage record: it owns the wheel spinners and their speeds
    // (forward_WheelRotSpeed, reverse_WheelRotSpeed; Wheels_Rot, Stop_Wheels_Rot).
    engine::Ref<engine::Component> VehicleAttributes;
    engine::Ref<engine::GameObject> target;
    engine::Vector3 initialPos;
    engine::Quaternion initialRot;
    float t = 0;
    bool AllowLerp = false;
    bool AdoptRotation = false;
    float timeToLerp = 1.0f;  // s

    void TriggerLerpTo(engine::GameObject* NewTarget, bool WheelRotForward);
    void StopLerp();

protected:
    void Start() override;
    void Update() override;

private:
    void StopWheels();
};

}  // namespace game
