#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace packages {

class VehicleController;

// Drives a vehicle aimlessly (the showroom vehicle in the garage): every
// `changeInterval` seconds of physics time it draws a new steering value in
// [-maxSteer, maxSteer] and a throttle in [minThrottle, maxThrottle] from the
// engine's random source, and feeds them to the controller every physics
// step, brakes off. A new draw is made each time it is enabled. While
// disabled it feeds nothing.
class VehicleRandomInput : public engine::Component {
public:
    float changeInterval = 2.0f;
    float maxSteer = 1.0f;
    float minThrottle = 0.3f;
    float maxThrottle = 1.0f;
    // The controller it feeds; the one on the same object when not set.
    engine::Ref<VehicleController> controller;

    float steer() const { return steer_; }
    float throttle() const { return throttle_; }

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Draw();
    float steer_ = 0, throttle_ = 0, untilChange_ = 0;
};

}  // namespace packages
