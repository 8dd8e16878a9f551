#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace packages {

class VehicleController;

// Feeds the vehicle controller every physics step, before the controller
// drives, from the on-screen controls (the HUD writes the axes below) and
// the keyboard (DrivingKeyboard). While disabled it feeds nothing: the
// controller keeps the last inputs it was given.
//
// Steering comes from the steering-wheel control (steeringWheelInput, which
// the wheel writes through SteerInput) when useSteeringWheel is set, and
// otherwise from the left/right buttons and keys. The brake button doubles
// as reverse: held at (or below) `reverseBelowSpeed`, it drives backwards.
class VehicleInput : public engine::Component {
public:
    // On-screen axes written by the HUD's buttons (0..1 each).
    float steerLeft = 0, steerRight = 0, throttle = 0, brake = 0, handbrake = 0;
    // Steering comes from the steering-wheel control instead of the buttons.
    bool useSteeringWheel = false;
    float steeringWheelInput = 0;  // -1..1, written by the wheel
    bool reverseWithBrake = true;
    float reverseBelowSpeed = 1.0f;  // km/h

    // The controller it feeds; the one on the same object when not set.
    engine::Ref<VehicleController> controller;

    // Zeroes every input here and on the controller.
    void ResetAllVehicleInputs();
    // Steer 0, throttle 1, brake 0, handbrake 0 on the controller: one push
    // forward, kept only until this component next feeds its own axes.
    void GiveInitialBusInputs();
    // The steering wheel's value, -1..1.
    void SteerInput(float value);

    // For button bindings in scene data: press with 1, release with 0.
    void SetSteerLeft(float value) { steerLeft = value; }
    void SetSteerRight(float value) { steerRight = value; }
    void SetThrottle(float value) { throttle = value; }
    void SetBrake(float value) { brake = value; }
    void SetHandbrake(float value) { handbrake = value; }

    VehicleController* Controller() const;

protected:
    void FixedUpdate() override;
};

}  // namespace packages
