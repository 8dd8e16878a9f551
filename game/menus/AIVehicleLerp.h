#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class VehicleAttributes;

// Drives a vehicle model of the menu's garage from where it stands to a
// target pose over `timeToLerp` seconds, its wheels spinning forwards or
// backwards at the speeds of its garage record, which stop on arrival.
class AIVehicleLerp : public engine::Component {
public:
    engine::Ref<game::VehicleAttributes> VehicleAttributes;
    engine::Ref<engine::GameObject> target;
    bool AdoptRotation = false;
    float timeToLerp = 1.0f;

    engine::Vector3 initialPos;
    engine::Quaternion initialRot;
    float t = 0;
    bool AllowLerp = false;

    void TriggerLerpTo(engine::GameObject* NewTarget, bool WheelRotForward);
    void StopLerp();

protected:
    void Start() override;
    void Update() override;

private:
    void StopWheels();
};

}  // namespace game
