/*
 * Merges the on-screen axes and the keyboard into the four inputs of a vehicle controller. The
 * setters and SteerInput only store values here; each physics step FixedUpdate reads them together
 * with the held keys and overwrites all four controller inputs. Values that other code, or
 * GiveInitialBusInputs, puts on the controller therefore last until this component next steps.
 */
#include "packages/vehicle/VehicleInput.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/vehicle/DrivingKeyboard.h"
#include "packages/vehicle/VehicleController.h"

namespace packages {

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Key(bool held) {
    return held ? 1.0f : 0.0f;
}
}  // namespace

// The result can be null when no controller is set and the object has none, so each caller tests
// it.
VehicleController* VehicleInput::Controller() const {
    if (VehicleController* c = controller.Get()) return c;
    return GetComponent<VehicleController>();
}

void VehicleInput::ResetAllVehicleInputs() {
    steerLeft = steerRight = throttle = brake = handbrake = 0;
    steeringWheelInput = 0;
    // Cleared directly too, because a disabled component takes no further step that would carry
    // the zeros over.
    if (VehicleController* c = Controller()) c->ClearInputs();
}

void VehicleInput::GiveInitialBusInputs() {
    if (VehicleController* c = Controller()) {
        c->steerInput = 0;
        c->throttleInput = 1;
        c->brakeInput = 0;
        c->handbrakeInput = 0;
    }
}

void VehicleInput::SteerInput(float value) {
    steeringWheelInput = value;
}

void VehicleInput::FixedUpdate() {
    VehicleController* c = Controller();
    if (!c) return;
    DrivingKeyboard::Keys keys;
    if (DrivingKeyboard* k = DrivingKeyboard::Current()) keys = k->keys();

    // Opposite sides cancel, and a button and key on the same side add up to 2, which the clamp
    // brings back to 1.
    float buttons = steerRight - steerLeft + Key(keys.right) - Key(keys.left);
    c->steerInput = useSteeringWheel ? std::clamp(steeringWheelInput, -1.0f, 1.0f)
                                     : std::clamp(buttons, -1.0f, 1.0f);
    float gas = Clamp01(std::max(throttle, Key(keys.accelerate)));
    float stop = Clamp01(std::max(brake, Key(keys.brake)));
    // Throttle wins: with both pedals held the brake stays a brake and never turns into reverse.
    if (gas > 0) {
        c->throttleInput = gas;
        c->brakeInput = stop;
    } else if (stop > 0 && reverseWithBrake && c->speed() <= reverseBelowSpeed) {
        // The speed is signed, so a vehicle already backing at -10 km/h still passes the test and
        // keeps reversing. With the default limit of 1 km/h, a brake of 0.5 gives throttle -0.5 at
        // 0.8 km/h, but plain braking at 30 km/h.
        c->throttleInput = -stop;
        c->brakeInput = 0;
    } else {
        c->throttleInput = 0;
        c->brakeInput = stop;
    }
    c->handbrakeInput = Clamp01(std::max(handbrake, Key(keys.handbrake)));
}

}  // namespace packages

using packages::VehicleInput;

KERBSIDE_COMPONENT(VehicleInput, "VehicleInput") {
    // Before the controller, so each step drives on this step's inputs.
    type.ExecutionOrder(-10)
        .Field("steerLeft", &VehicleInput::steerLeft)
        .Field("steerRight", &VehicleInput::steerRight)
        .Field("throttle", &VehicleInput::throttle)
        .Field("brake", &VehicleInput::brake)
        .Field("handbrake", &VehicleInput::handbrake)
        .Field("useSteeringWheel", &VehicleInput::useSteeringWheel)
        .Field("steeringWheelInput", &VehicleInput::steeringWheelInput)
        .Field("reverseWithBrake", &VehicleInput::reverseWithBrake)
        .Field("reverseBelowSpeed", &VehicleInput::reverseBelowSpeed)
        .Field("controller", &VehicleInput::controller)
        .Op("ResetAllVehicleInputs", &VehicleInput::ResetAllVehicleInputs)
        .Op("GiveInitialBusInputs", &VehicleInput::GiveInitialBusInputs)
        .Op("SteerInput", &VehicleInput::SteerInput)
        .Op("SetSteerLeft", &VehicleInput::SetSteerLeft)
        .Op("SetSteerRight", &VehicleInput::SetSteerRight)
        .Op("SetThrottle", &VehicleInput::SetThrottle)
        .Op("SetBrake", &VehicleInput::SetBrake)
        .Op("SetHandbrake", &VehicleInput::SetHandbrake);
}
