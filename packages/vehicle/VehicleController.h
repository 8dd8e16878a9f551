#pragma once
#include "engine/object/Component.h"

namespace packages {

// Drives a vehicle body from four inputs. Inputs are -1..1; a negative
// throttle reverses. Speeds are in km/h.
class VehicleController : public engine::Component {
public:
    float steerInput = 0;
    float throttleInput = 0;
    float brakeInput = 0;
    float handbrakeInput = 0;

    float maxSpeed = 90.0f;          // top forward speed
    float maxDriveForce = 30000.0f;  // newtons at the driven wheels
    float maxBrakeForce = 60000.0f;

    // Signed forward speed: negative while reversing.
    float speed() const { return speed_; }
    void SetSpeedForTest(float s) { speed_ = s; }

    void ClearInputs() { steerInput = throttleInput = brakeInput = handbrakeInput = 0; }

private:
    float speed_ = 0;
};

}  // namespace packages
