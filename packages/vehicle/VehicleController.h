#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "packages/vehicle/VehicleWheel.h"

namespace engine {
class RaycastVehicle;
class Rigidbody;
}  // namespace engine

namespace packages {

// Drives the Rigidbody on its object on wheels, from four inputs set by an
// input component (or any code) before each physics step:
//   steerInput     -1 (full left) .. 1 (full right)
//   throttleInput  -1 .. 1; negative drives backwards
//   brakeInput     0 .. 1
//   handbrakeInput 0 .. 1 (brakes the handbrake wheels hard)
// Speeds are in km/h, forces in newtons, angles in degrees. Every value is
// read afresh each step, so code may change them while driving (a faulty
// engine's lower top speed, brake failure's weaker forces).
//
// The drive force fades out over the last 2 km/h below the top speed, so a
// vehicle settles on its top speed and never passes it under its own power;
// faster than that with the throttle on (downhill, or after the top speed
// was lowered), the brakes hold it back. A brake wheel that is also driven
// brakes only while its drive force is zero, so pressing the brake cuts the
// drive. With no pedal pressed the vehicle coasts against `coastingForce`
// (rolling resistance and engine braking).
class VehicleController : public engine::Component {
public:
    ~VehicleController() override;

    float steerInput = 0;
    float throttleInput = 0;
    float brakeInput = 0;
    float handbrakeInput = 0;

    float maxSpeed = 90.0f;           // top forward speed
    float maxReverseSpeed = 20.0f;    // top speed backwards
    float maxDriveForce = 30000.0f;   // all driven wheels together
    float reverseForceFactor = 0.6f;  // share of the drive force available backwards
    float maxBrakeForce = 60000.0f;   // all braking wheels together
    float handbrakeForce = 40000.0f;  // all handbrake wheels together
    float coastingForce = 1500.0f;
    float maxSteerAngle = 35.0f;        // at walking pace
    float highSpeedSteerAngle = 12.0f;  // at top speed
    // The speed the lock narrows towards highSpeedSteerAngle, km/h; 0: the top
    // speed the vehicle has when first enabled. A top speed capped later (a
    // faulty engine, a tow) so leaves the steering as it was.
    float steerTopSpeed = 0;
    float steerSpeed = 90.0f;  // how fast the front wheels turn, degrees per second

    // Suspension and tyres, the same on every wheel. Stiffness and damping
    // are per kilogram of the body's mass (see engine::RaycastVehicle).
    float suspensionRestLength = 0.3f;
    float suspensionTravel = 0.2f;
    float suspensionStiffness = 30.0f;
    float suspensionDamping = 3.5f;  // while compressing
    float suspensionRebound = 5.0f;  // while extending
    float maxSuspensionForce = 150000.0f;
    float tyreGrip = 1.3f;
    float rollInfluence = 0.1f;

    int gearCount = 5;  // for the engine sound only
    std::vector<VehicleWheel> wheels;

    // Signed forward speed: positive forwards, negative backwards.
    float speed() const;
    // The front wheels' full lock at a speed (km/h), degrees.
    float SteerLock(float speedKmh) const;
    // Engine revs for the sound, 0 idle .. 1 at the top of a gear.
    float revs() const;
    int wheelsOnGround() const;
    // The wheels' physics, for readers of wheel state; null before the first enable.
    const engine::RaycastVehicle* wheelPhysics() const { return physics_.get(); }

    void ClearInputs() { steerInput = throttleInput = brakeInput = handbrakeInput = 0; }

    // Makes speed() report `s` until ClearSpeedForTest (tests of code that
    // reads the speed without driving).
    void SetSpeedForTest(float s) { speedOverride_ = s; }
    void ClearSpeedForTest() { speedOverride_.reset(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Drive(bool active);

    engine::Ref<engine::Rigidbody> body_;
    std::unique_ptr<engine::RaycastVehicle> physics_;
    float steerAngle_ = 0;
    bool warned_ = false;
    bool stepped_ = false;  // wheel states exist
    std::optional<float> speedOverride_;
};

}  // namespace packages
