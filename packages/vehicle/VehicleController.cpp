/*
 * Turns driver inputs into wheel forces and steering for a raycast vehicle on the object's
 * Rigidbody. OnEnable ties the physics vehicle to the body, FixedUpdate runs Drive on each physics
 * step, and LateUpdate copies the resulting wheel poses to the models. Drive hands over the wheel
 * setup first, then limits force by speed, eases the steering angle and shares the forces among
 * the flagged wheels. Speeds are in km/h throughout, positive forwards.
 */
#include "packages/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"

namespace packages {

namespace {
constexpr float kMsToKmh = 3.6f;
// Below the top speed, the drive force fades out over this many km/h.
constexpr float kSpeedBand = 2.0f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

VehicleController::~VehicleController() = default;

// Narrows the steering in a straight line from maxSteerAngle at standstill to highSpeedSteerAngle
// at the top speed, in reverse too. With 30 and 10 degrees and a top of 100 km/h, 50 km/h allows
// 20. The floor of 1 prevents a division by zero.
float VehicleController::SteerLock(float speedKmh) const {
    float top = std::max(steerTopSpeed > 0 ? steerTopSpeed : maxSpeed, 1.0f);
    return maxSteerAngle +
           (highSpeedSteerAngle - maxSteerAngle) * Clamp01(std::fabs(speedKmh) / top);
}

void VehicleController::OnEnable() {
    // Fixes the steering range at the first enable, so later changes to maxSpeed don't alter how
    // the vehicle steers.
    if (steerTopSpeed <= 0) steerTopSpeed = maxSpeed;
    engine::Rigidbody* rb = GetComponent<engine::Rigidbody>();
    if (!rb) {
        // Logged once per component, however often it is enabled.
        if (!warned_)
            engine::Log::Error("VehicleController on '" + gameObject()->Path() +
                               "' needs a Rigidbody on the same object; it drives nothing");
        warned_ = true;
        return;
    }
    body_ = rb;
    // Switching off and on keeps the same physics vehicle; a new one is made just for a different
    // body.
    if (!physics_ || physics_->body() != rb)
        physics_ = std::make_unique<engine::RaycastVehicle>(*rb);
    // Sets up the wheels at once instead of waiting for the first physics step.
    Drive(true);
}

void VehicleController::OnDisable() {
    // The wheels stay under the body; they just stop driving and steering.
    Drive(false);
}

void VehicleController::FixedUpdate() {
    Drive(true);
}

float VehicleController::speed() const {
    // An override replaces the measured speed everywhere, including the limits inside Drive.
    if (speedOverride_) return *speedOverride_;
    engine::Rigidbody* rb = body_.Get();
    if (!rb) return 0;
    // Only motion along the vehicle's forward axis counts: sliding sideways reads 0, reversing is
    // negative, and 10 m/s ahead reads 36.
    return engine::Vector3::Dot(rb->velocity(), transform().forward()) * kMsToKmh;
}

float VehicleController::revs() const {
    float top = std::max(maxSpeed, 1.0f);
    float f = Clamp01(std::fabs(speed()) / top);
    int gears = std::max(1, gearCount);
    float x = f * static_cast<float>(gears);
    // With 5 gears at half of maxSpeed, x is 2.5, so gear is 2 and within 0.5; full throttle then
    // gives 0.4 + 0.2 = 0.6. The cap at the last gear makes top speed read as its upper end, not
    // as the start of a sixth.
    float gear = std::min(std::floor(x), static_cast<float>(gears - 1));
    float within = x - gear;
    return Clamp01(within * 0.8f + 0.2f * std::fabs(std::clamp(throttleInput, -1.0f, 1.0f)));
}

int VehicleController::wheelsOnGround() const {
    return physics_ ? physics_->wheelsOnGround() : 0;
}

// With active false all inputs count as zero, but the wheels are still handed over, so the
// suspension keeps working. The wheel list is rebuilt on each call, which lets changed settings
// take effect on the next step.
void VehicleController::Drive(bool active) {
    if (!physics_ || !body_) return;
    std::vector<engine::RaycastVehicle::Wheel> ws;
    ws.reserve(wheels.size());
    int nDrive = 0, nBrake = 0, nHand = 0;
    for (const VehicleWheel& w : wheels) {
        engine::RaycastVehicle::Wheel p;
        // Raised by the rest length, so that a spring hanging at that length puts the wheel at
        // w.position.
        p.mountPoint = w.position + engine::Vector3::Up() * suspensionRestLength;
        p.radius = w.radius;
        p.restLength = suspensionRestLength;
        p.maxTravel = suspensionTravel;
        p.stiffness = suspensionStiffness;
        p.compressionDamping = suspensionDamping;
        p.reboundDamping = suspensionRebound;
        p.maxSuspensionForce = maxSuspensionForce;
        p.grip = tyreGrip;
        p.rollInfluence = rollInfluence;
        p.front = w.steer;
        ws.push_back(p);
        nDrive += w.drive ? 1 : 0;
        nBrake += w.brake ? 1 : 0;
        nHand += w.handbrake ? 1 : 0;
    }
    physics_->SetWheels(ws);
    // Also guards the division by wheels.size() below.
    if (ws.empty()) return;

    float v = speed();
    float throttle = active ? std::clamp(throttleInput, -1.0f, 1.0f) : 0.0f;
    float brake = active ? Clamp01(brakeInput) : 0.0f;
    float hand = active ? Clamp01(handbrakeInput) : 0.0f;
    float steer = active ? std::clamp(steerInput, -1.0f, 1.0f) : 0.0f;

    float drive = 0;
    float brakeForce = maxBrakeForce * brake;
    if (throttle > 0) {
        // With maxSpeed 100, full force is available up to 98, half at 99 and none from 100.
        drive = maxDriveForce * throttle * Clamp01((maxSpeed - v) / kSpeedBand);
        // Faster than the limit, as on a downhill, the brakes come in over the same band. Taking
        // the larger value keeps this from adding to the driver's own braking.
        if (v > maxSpeed)
            brakeForce = std::max(brakeForce, maxBrakeForce * Clamp01((v - maxSpeed) / kSpeedBand));
    } else if (throttle < 0) {
        // Positive when reversing. While still rolling forwards it is negative, so the fade stays
        // at 1 and reverse throttle pushes with its full share.
        float back = -v;
        drive = -maxDriveForce * reverseForceFactor * -throttle *
                Clamp01((maxReverseSpeed - back) / kSpeedBand);
        if (back > maxReverseSpeed)
            brakeForce = std::max(brakeForce,
                                  maxBrakeForce * Clamp01((back - maxReverseSpeed) / kSpeedBand));
    }
    // Any braking cuts the engine entirely, so the two never work against each other.
    if (brakeForce > 0) drive = 0;
    float coast = (std::fabs(throttle) < 0.01f && brakeForce <= 0) ? coastingForce : 0.0f;

    float dt = engine::Time::fixedDeltaTime();
    float target = steer * SteerLock(v);
    // Limits how far the wheels turn in one step: a steerSpeed of 100 with a step of 0.02 s allows
    // 2 degrees.
    float stepAngle = std::max(0.0f, steerSpeed) * dt;
    steerAngle_ += std::clamp(target - steerAngle_, -stepAngle, stepAngle);

    for (size_t i = 0; i < wheels.size(); ++i) {
        const VehicleWheel& w = wheels[i];
        // Shared equally, so flagging more wheels spreads the total force without raising it.
        float d = (w.drive && nDrive > 0) ? drive / static_cast<float>(nDrive) : 0.0f;
        float b = coast / static_cast<float>(wheels.size());
        if (w.brake && nBrake > 0) b += brakeForce / static_cast<float>(nBrake);
        if (w.handbrake && nHand > 0 && hand > 0) {
            b += handbrakeForce * hand / static_cast<float>(nHand);
            // Just this wheel loses its drive. Driven wheels without a handbrake keep their share,
            // which is not increased to make up for it.
            d = 0;
        }
        physics_->SetWheelControl(i, d, b, w.steer ? steerAngle_ : 0.0f);
    }
    // Holds LateUpdate back until an active pass has given the wheels their controls.
    if (active) stepped_ = true;
}

void VehicleController::LateUpdate() {
    if (!physics_ || !stepped_) return;
    // Checks both counts, because the list may have changed since Drive last passed it to the
    // physics.
    for (size_t i = 0; i < wheels.size() && i < physics_->wheelCount(); ++i) {
        engine::GameObject* model = wheels[i].model.Get();
        if (!model) continue;
        auto s = physics_->wheelState(i);
        model->transform().SetPositionAndRotation(s.position, s.orientation);
    }
}

}  // namespace packages

using packages::VehicleController;

// The inputs are registered beside the tuning values; running state such as the eased steering
// angle is not.
KERBSIDE_COMPONENT(VehicleController, "VehicleController") {
    type.Field("steerInput", &VehicleController::steerInput)
        .Field("throttleInput", &VehicleController::throttleInput)
        .Field("brakeInput", &VehicleController::brakeInput)
        .Field("handbrakeInput", &VehicleController::handbrakeInput)
        .Field("maxSpeed", &VehicleController::maxSpeed)
        .Field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
        .Field("maxDriveForce", &VehicleController::maxDriveForce)
        .Field("reverseForceFactor", &VehicleController::reverseForceFactor)
        .Field("maxBrakeForce", &VehicleController::maxBrakeForce)
        .Field("handbrakeForce", &VehicleController::handbrakeForce)
        .Field("coastingForce", &VehicleController::coastingForce)
        .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle)
        .Field("steerTopSpeed", &VehicleController::steerTopSpeed)
        .Field("steerSpeed", &VehicleController::steerSpeed)
        .Field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .Field("suspensionTravel", &VehicleController::suspensionTravel)
        .Field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .Field("suspensionDamping", &VehicleController::suspensionDamping)
        .Field("suspensionRebound", &VehicleController::suspensionRebound)
        .Field("maxSuspensionForce", &VehicleController::maxSuspensionForce)
        .Field("tyreGrip", &VehicleController::tyreGrip)
        .Field("rollInfluence", &VehicleController::rollInfluence)
        .Field("gearCount", &VehicleController::gearCount)
        .Field("wheels", &VehicleController::wheels);
}
