/*
 * Passes a button's value to the steering, throttle or brake input of the current vehicle, as
 * chosen by `axis`. The input is looked up afresh on each call, so the button follows a change of
 * vehicle and holds no pointer to an old one.
 */
#include "game/gameplay/DrivingButton.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "packages/vehicle/VehicleInput.h"

namespace game {

packages::VehicleInput* DrivingButton::CurrentInput() {
    GameManager* gm = ReferenceManager::CurrentGameManager();
    // Without a game manager the result is null, which Feed has to check.
    return gm ? engine::FindInChildren<packages::VehicleInput>(gm->CurrentVehicle) : nullptr;
}

void DrivingButton::Feed(float value) {
    packages::VehicleInput* input = CurrentInput();
    // With no input to receive it, the value is dropped, not kept for later.
    if (!input) return;
    switch (axis) {
        case Axis::SteerLeft:
            input->SetSteerLeft(value);
            break;
        case Axis::SteerRight:
            input->SetSteerRight(value);
            break;
        case Axis::Throttle:
            input->SetThrottle(value);
            break;
        case Axis::Brake:
            input->SetBrake(value);
            break;
    }
}

}  // namespace game

using game::DrivingButton;

KERBSIDE_COMPONENT(DrivingButton, "DrivingButton") {
    type.Field("axis", &DrivingButton::axis)
        .Op("Press", &DrivingButton::Press)
        .Op("Release", &DrivingButton::Release);
}
