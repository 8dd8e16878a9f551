#pragma once
#include <limits>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "packages/roads/Route.h"

namespace engine {
class Rigidbody;
struct RaycastHit;
}  // namespace engine

namespace packages {

class VehicleController;

// Drives the VehicleController on its object along a route with the
// vehicle's own four inputs (steering, throttle, brake, handbrake); it never
// moves the body itself. It keeps to the route's lane by pure pursuit (the
// rear axle aims at a point ahead that moves farther out with speed), holds
// the speed the route allows (its curves at `lateralAccel`, the road's
// limits when `respectSpeedLimits`, the vehicle's top speed), brakes ahead
// of curves and of the stop at `comfortDecel`, and brakes for anything solid
// in its lane ahead: sphere casts along the route in front of the bumper,
// skipping the vehicle itself, triggers and ground tagged "Road".
//
// It arrives when it stands within `arriveDistance` of the route's end pose,
// within `arriveHeading` of its heading and slower than `arriveSpeed`; then
// it pulls the handbrake and holds it, and raises onArrived once.
//
// Runs before the input component each physics step (execution order -5,
// after VehicleInput's -10), so while it drives its inputs win; while Idle
// it leaves the inputs alone.
class Autopilot : public engine::Component {
public:
    enum class State { Idle, Driving, Arrived, Blocked, Failed };

    std::string target;  // "Place/slot", driven to on start when driveOnStart
    std::string city = "City";
    bool driveOnStart = false;
    bool respectSpeedLimits = true;
    float speedCap = 0;             // km/h, the most it drives at (0: the vehicle's top speed)
    float lateralAccel = 4.0f;      // m/s², how hard curves are taken
    float comfortDecel = 3.5f;      // m/s², planned braking for curves and the stop
    float obstacleDecel = 4.0f;     // m/s², braking for something in the lane
    float obstacleGap = 3.0f;       // m, how far short of it to stand
    float arriveDistance = 1.5f;    // m
    float arriveHeading = 10.0f;    // degrees
    float arriveSpeed = 1.0f;       // km/h
    float offRouteDistance = 8.0f;  // m; farther off, it plans again (or fails)
    // m to the right (negative: left) of the route's line that it drives and
    // looks along: the lane beside it, past something in its own lane.
    float lateralOffset = 0;
    engine::Event onArrived;

    // Plans from where the vehicle stands to a slot and drives there.
    // Returns false (state Failed, with the reason) when there is no route.
    bool DriveTo(const std::string& slot);
    // Drives a route planned elsewhere.
    void Drive(Route route);
    // Stops driving and lets go of the inputs (state Idle).
    void Cancel();

    State state() const { return state_; }
    const std::string& reason() const { return reason_; }
    const Route& route() const { return route_; }
    float progress() const { return sPos_; }  // metres of the route behind the vehicle
    float remaining() const { return route_.length - sPos_; }
    // Metres from the front bumper to the nearest obstacle the sensor sees
    // (infinity when none).
    float obstacleDistance() const { return obstacle_; }
    // A sweep's hit that is no obstacle to this vehicle: the road, the
    // vehicle itself, or what it tows.
    bool Ignored(const engine::RaycastHit& h) const;
    // What the sensor saw nearest (null when nothing).
    engine::GameObject* obstacle() const { return obstacleObject_.Get(); }
    float targetSpeed() const { return targetSpeed_ * 3.6f; }  // km/h, this step's aim
    // Collisions with anything not tagged "Road" since the drive began.
    int hits() const { return hits_; }
    float drivenSeconds() const { return seconds_; }

    static const char* StateName(State s);

protected:
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;

private:
    bool Plan(const std::string& slot, bool fresh);
    void Begin(Route route, bool fresh);
    bool Measure();
    void Fail(const std::string& why);
    void Hold(bool handbrake);
    float Track(const engine::Vector3& p, float from) const;
    engine::Vector3 PointAhead(float s) const;
    float EnvelopeAt(float s) const;
    float EnvelopeMin(float from, float to) const;
    float Sense(float sPos, float speed) const;
    float SensorRadius() const;
    // The first thing within reach behind the rear bumper (null: clear).
    engine::GameObject* WhatIsBehind(const engine::Vector3& pos,
                                     const engine::Vector3& forward) const;
    bool toldBehind_ = false;  // "cannot back off" said once per drive
    void BackOff();
    void Steer(const engine::Vector3& rear, const engine::Vector3& forward, float speed, float dt);
    void Pedals(float aim, float speed, float stopping, float dt);

    State state_ = State::Idle;
    std::string reason_;
    Route route_;
    std::vector<float> envelope_;  // m/s, curve and limit speeds braked back at comfortDecel
    engine::Ref<VehicleController> controller_;
    engine::Ref<engine::Rigidbody> body_;
    // The vehicle's shape in its own frame (z forward).
    float frontAxle_ = 1, rearAxle_ = -1, front_ = 2, halfWidth_ = 1;
    float sPos_ = 0, sRear_ = 0;
    float steer_ = 0;
    float targetSpeed_ = 0;
    float obstacle_ = std::numeric_limits<float>::infinity();
    mutable engine::Ref<engine::GameObject> obstacleObject_;
    float stuckFor_ = 0;
    std::string lastHit_;   // what it last ran into, for a stuck report
    float backingFor_ = 0;  // seconds of backing off still to go
    float blockedFor_ = 0;  // seconds standing behind an obstacle
    int backOffs_ = 0;
    float seconds_ = 0;
    int hits_ = 0;
    int replans_ = 0;
};

}  // namespace packages
