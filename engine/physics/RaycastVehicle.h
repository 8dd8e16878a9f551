#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/object/Ref.h"

namespace engine {

class Rigidbody;

namespace physics_internal {
class WorldImpl;
struct VehicleRec;
}  // namespace physics_internal

// Wheels for a rigid body: each wheel is a ray cast down from its mount
// point, with a spring and damper, and tyre grip that drives, brakes and
// steers the body. The body's own colliders are the chassis; wheels stand on
// every solid collider the body's layer collides with (never on triggers).
// Wheels act only while the body is dynamic and in the world; kinematic
// bodies keep their wheels but do not drive.
//
// Not a component: a vehicle component owns one and feeds it every physics
// step. The object's +z is forward, +x right and +y up.
class RaycastVehicle {
public:
    struct Wheel {
        // Top of the suspension, in the body object's own space. The wheel's
        // centre hangs `restLength` below it at rest.
        Vector3 mountPoint;
        float radius = 0.45f;
        float restLength = 0.3f;
        float maxTravel = 0.2f;  // how far the suspension may move either way, metres
        // Spring and dampers per kilogram of the body's mass, so the same
        // values suit light and heavy bodies: stiffness N/m per kg, damping N·s/m per kg.
        float stiffness = 30.0f;
        float compressionDamping = 3.0f;
        float reboundDamping = 4.5f;
        float maxSuspensionForce = 60000.0f;  // N
        float grip = 1.2f;                    // tyre friction coefficient
        // How much sideways tyre force tips the body over: 1 real, 0 never.
        float rollInfluence = 0.1f;
        bool front = false;
    };
    struct WheelState {
        bool grounded = false;
        Vector3 contactPoint;
        Vector3 contactNormal;
        float suspensionLength = 0;  // current, metres
        float suspensionForce = 0;   // N
        float rotation = 0;          // radians turned so far
        float skid = 0;              // 0 full grip .. 1 sliding
        float steerDegrees = 0;
        // Where a wheel model goes: centre and orientation (steer and roll included).
        Vector3 position;
        Quaternion orientation;
    };

    explicit RaycastVehicle(Rigidbody& body);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    // Cheap to call every step; a change in the number of wheels rebuilds them.
    void SetWheels(const std::vector<Wheel>& wheels);
    size_t wheelCount() const;
    // For the next step: drive force (N, negative backwards), brake force
    // (N, at most) and steering angle (degrees, positive to the right).
    // Out-of-range wheels are refused with an error in the log.
    void SetWheelControl(size_t wheel, float driveForce, float brakeForce, float steerDegrees);
    // As of the last step.
    WheelState wheelState(size_t wheel) const;
    int wheelsOnGround() const;
    // True while the wheels act on the body.
    bool IsActive() const;

    Rigidbody* body() const;

private:
    friend class physics_internal::WorldImpl;
    Ref<Rigidbody> body_;
    physics_internal::WorldImpl* world_ = nullptr;
    physics_internal::VehicleRec* rec_ = nullptr;
};

}  // namespace engine
