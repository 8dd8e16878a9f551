#pragma once
#include "engine/object/Component.h"

namespace packages {

class VehicleController;

// Feeds the vehicle controller from the on-screen controls and the keyboard.
// While disabled it feeds nothing.
class VehicleInput : public engine::Component {
public:
    // On-screen axes written by the HUD's buttons (0..1 each).
    float steerLeft = 0, steerRight = 0, throttle = 0, brake = 0;
    // Steering comes from the steering-wheel control instead of the buttons.
    bool useSteeringWheel = false;
    float steeringWheelInput = 0;

    // Zeroes every input here and on the controller.
    void ResetAllVehicleInputs();
    // A small forward push so a bus handed back to the player rolls on.
    void GiveInitialBusInputs();
    void SteerInput(float value);

    engine::Ref<VehicleController> controller;
};

}  // namespace packages
