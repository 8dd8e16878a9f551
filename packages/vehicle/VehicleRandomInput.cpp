/*
 * Holds one random steer and throttle pair and writes it to the controller each physics step,
 * until a countdown runs out and Draw replaces the pair and restarts the countdown.
 */
#include "packages/vehicle/VehicleRandomInput.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/vehicle/VehicleController.h"

namespace packages {

void VehicleRandomInput::OnEnable() {
    Draw();
}

void VehicleRandomInput::Draw() {
    engine::Random& r = engine::Engine::Current().random();
    // A negative maxSteer counts as 0, which keeps the range in order.
    float s = std::max(0.0f, maxSteer);
    steer_ = r.Range(-s, s);
    throttle_ = r.Range(std::min(minThrottle, maxThrottle), std::max(minThrottle, maxThrottle));
    // At least one step long, so an interval of zero or less draws anew each step.
    untilChange_ = std::max(changeInterval, engine::Time::fixedDeltaTime());
}

void VehicleRandomInput::FixedUpdate() {
    untilChange_ -= engine::Time::fixedDeltaTime();
    // Without the tolerance, a tiny remainder after 100 steps of 0.02 s could delay a 2 s change
    // by one step.
    if (untilChange_ <= 1e-4f) Draw();  // a whole number of steps, despite rounding
    VehicleController* c = controller.Get();
    if (!c) c = GetComponent<VehicleController>();
    if (!c) return;
    c->steerInput = steer_;
    c->throttleInput = throttle_;
    c->brakeInput = 0;
    c->handbrakeInput = 0;
}

}  // namespace packages

using packages::VehicleRandomInput;

KERBSIDE_COMPONENT(VehicleRandomInput, "VehicleRandomInput") {
    type.ExecutionOrder(-10)
        .Field("changeInterval", &VehicleRandomInput::changeInterval)
        .Field("maxSteer", &VehicleRandomInput::maxSteer)
        .Field("minThrottle", &VehicleRandomInput::minThrottle)
        .Field("maxThrottle", &VehicleRandomInput::maxThrottle)
        .Field("controller", &VehicleRandomInput::controller);
}
