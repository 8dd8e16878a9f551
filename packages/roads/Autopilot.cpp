#include "packages/roads/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/roads/RouteNetwork.h"
#include "packages/vehicle/VehicleController.h"

namespace packages {

using engine::Vector3;

namespace {

constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kInf = std::numeric_limits<float>::infinity();
// Pure pursuit: the aim point is this far ahead of the rear axle at a
// standstill (at least the wheelbase) and this many seconds of travel more.
constexpr float kLookMin = 4.0f;
constexpr float kLookTime = 0.55f;
constexpr float kLookMax = 30.0f;
// How hard it steers back onto the line, per metre off it (over m/s).
constexpr float kCrossGain = 1.5f;
// Steering input is smoothed over this long (seconds).
constexpr float kSteerSmoothing = 0.12f;
// Speed control: desired acceleration per m/s of speed error, and the most
// it asks for while speeding up.
constexpr float kSpeedGain = 1.5f;
constexpr float kMaxAccel = 3.0f;
// The last metres: it creeps at this speed, and brakes fully this far out.
constexpr float kCreep = 0.7f;
constexpr float kBrakeAt = 0.4f;
// Stopped this long while wanting to move: it is stuck.
constexpr float kStuckSeconds = 8.0f;
// Pinned against something it cannot see ahead (a car that nosed in beside
// it), a driver backs off a little and tries again, a few times at most.
constexpr float kBackOffSeconds = 2.0f;
constexpr int kMaxBackOffs = 3;
constexpr float kBlockedBackOffSeconds = 12.0f;
constexpr int kMaxReplans = 3;

Vector3 FlatUnit(const Vector3& v) {
    return Vector3{v.x, 0, v.z}.Normalized();
}

// Signed angle from a to b about y, positive to the right, radians.
float SignedAngle(const Vector3& a, const Vector3& b) {
    return Polyline::TurnBetween(a, b) / kDeg;
}

}  // namespace

const char* Autopilot::StateName(State s) {
    switch (s) {
        case State::Idle:
            return "Idle";
        case State::Driving:
            return "Driving";
        case State::Arrived:
            return "Arrived";
        case State::Blocked:
            return "Blocked";
        case State::Failed:
            return "Failed";
    }
    return "?";
}

void Autopilot::Start() {
    if (driveOnStart && !target.empty()) DriveTo(target);
}

void Autopilot::OnDisable() {
    // Whatever it held (brakes, handbrake) is let go with it.
    if (state_ != State::Idle)
        if (VehicleController* c = controller_.Get()) c->ClearInputs();
}

bool Autopilot::Measure() {
    auto* c = GetComponent<VehicleController>();
    auto* rb = GetComponent<engine::Rigidbody>();
    if (!c || !rb) {
        Fail("'" + gameObject()->Path() + "' has no VehicleController and Rigidbody to drive");
        return false;
    }
    controller_ = c;
    body_ = rb;
    float front = 0, rear = 0;
    int nFront = 0, nRear = 0;
    for (const VehicleWheel& w : c->wheels) {
        if (w.steer) {
            front += w.position.z;
            ++nFront;
        } else {
            rear += w.position.z;
            ++nRear;
        }
    }
    frontAxle_ = nFront > 0 ? front / static_cast<float>(nFront) : 1.0f;
    rearAxle_ = nRear > 0 ? rear / static_cast<float>(nRear) : frontAxle_ - 2.0f;
    if (frontAxle_ - rearAxle_ < 0.5f) rearAxle_ = frontAxle_ - 0.5f;
    // The bumper and the width from the solid boxes of the vehicle.
    front_ = frontAxle_ + 0.5f;
    halfWidth_ = 0;
    engine::Transform& root = transform();
    for (auto* box : gameObject()->GetComponentsInChildren<engine::BoxCollider>(true)) {
        if (box->isTrigger()) continue;
        engine::Transform& t = box->transform();
        Vector3 h = box->size() * 0.5f;
        for (int k = 0; k < 8; ++k) {
            Vector3 corner =
                box->center() + Vector3{k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z};
            Vector3 local = root.InverseTransformPoint(t.TransformPoint(corner));
            front_ = std::max(front_, local.z);
            halfWidth_ = std::max(halfWidth_, std::fabs(local.x));
        }
    }
    if (halfWidth_ <= 0) halfWidth_ = 1.0f;
    return true;
}

bool Autopilot::DriveTo(const std::string& slot) {
    return Plan(slot, true);
}

bool Autopilot::Plan(const std::string& slot, bool fresh) {
    target = slot;
    if (!Measure()) return false;
    RoutePlanner* planner = engine::Engine::Current().Subsystem<RouteNetwork>().Planner(city);
    if (!planner) {
        Fail("no routes in city '" + city + "'");
        return false;
    }
    RoadPose pose{transform().position(), Polyline::YawOf(FlatUnit(transform().forward()))};
    RoutePlanner::Options options;
    options.lateralAccel = lateralAccel;
    // Farther off a lane than it may stray, it would cut across whatever lies between.
    options.maxJoinDistance = offRouteDistance;
    Route r = planner->Plan(pose, slot, options);
    if (!r.found) {
        Fail(r.error);
        return false;
    }
    Begin(std::move(r), fresh);
    return true;
}

void Autopilot::Drive(Route r) {
    Begin(std::move(r), true);
}

void Autopilot::Begin(Route r, bool fresh) {
    if (!r.found || r.line.empty()) {
        Fail(r.found ? "the route is empty" : r.error);
        return;
    }
    if (r.curvature.size() != r.line.points().size() ||
        r.speedLimit.size() != r.line.points().size()) {
        Fail("the route has no speed for each of its points (plan it with a RoutePlanner)");
        return;
    }
    if (!controller_ && !Measure()) return;
    route_ = std::move(r);
    // What each point allows, then braked back from every slower point at
    // the comfortable deceleration, so it slows in time for each curve.
    const auto& pts = route_.line.points();
    float top = controller_ ? controller_->maxSpeed : 50.0f;
    if (speedCap > 0) top = std::min(top, speedCap);
    envelope_.assign(pts.size(), 0);
    for (size_t i = 0; i < pts.size(); ++i)
        envelope_[i] = route_.SpeedAt(i, lateralAccel, top, respectSpeedLimits) / 3.6f;
    for (size_t i = pts.size() - 1; i-- > 0;) {
        float ds = route_.line.DistanceAt(i + 1) - route_.line.DistanceAt(i);
        envelope_[i] = std::min(
            envelope_[i], std::sqrt(envelope_[i + 1] * envelope_[i + 1] + 2 * comfortDecel * ds));
    }
    Vector3 forward = FlatUnit(transform().forward());
    sPos_ = Track(transform().position(), 0);
    sRear_ = Track(transform().position() + forward * rearAxle_, 0);
    state_ = State::Driving;
    reason_.clear();
    stuckFor_ = 0;
    backingFor_ = blockedFor_ = 0;
    obstacle_ = kInf;
    if (fresh) {
        seconds_ = 0;
        hits_ = 0;
        lastHit_.clear();
        backOffs_ = 0;
        toldBehind_ = false;
        replans_ = 0;
    }
}

void Autopilot::Cancel() {
    if (state_ != State::Idle)
        if (VehicleController* c = controller_.Get()) c->ClearInputs();
    state_ = State::Idle;
    reason_.clear();
}

void Autopilot::Fail(const std::string& why) {
    if (state_ == State::Failed && reason_ == why) return;
    state_ = State::Failed;
    reason_ = why;
    engine::Log::Warning("autopilot on '" + gameObject()->Path() + "': " + why);
}

void Autopilot::Hold(bool handbrake) {
    VehicleController* c = controller_.Get();
    if (!c) return;
    c->throttleInput = 0;
    c->brakeInput = 1;
    c->handbrakeInput = handbrake ? 1.0f : 0.0f;
    c->steerInput = steer_;
}

// The distance along the route nearest to `p`, searched a little behind
// and a good way ahead of `from` so a route that passes near itself is not
// confused.
float Autopilot::Track(const Vector3& p, float from) const {
    const auto& pts = route_.line.points();
    if (pts.size() < 2) return 0;
    float spacing = route_.length / static_cast<float>(pts.size() - 1);
    auto index = [&](float s) {
        return static_cast<size_t>(
            std::clamp(s / std::max(spacing, 1e-3f), 0.0f, static_cast<float>(pts.size() - 2)));
    };
    size_t lo = index(from - 5.0f), hi = index(from + 40.0f);
    float best = kInf, bestS = from;
    for (size_t i = lo; i <= hi; ++i) {
        const Vector3& a = pts[i];
        const Vector3& b = pts[i + 1];
        float dx = b.x - a.x, dz = b.z - a.z;
        float len2 = dx * dx + dz * dz;
        float t =
            len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
        float d = std::hypot(a.x + dx * t - p.x, a.z + dz * t - p.z);
        if (d < best) {
            best = d;
            bestS = route_.line.DistanceAt(i) + t * std::sqrt(len2);
        }
    }
    // Past the end, along the end's direction.
    if (hi == pts.size() - 2) {
        Vector3 dir = route_.line.DirectionAt(route_.length);
        float beyond = Vector3::Dot(p - pts.back(), dir);
        if (beyond > 0) bestS = route_.length + beyond;
    }
    return bestS;
}

Vector3 Autopilot::PointAhead(float s) const {
    Vector3 p = s <= route_.length
                    ? route_.line.PointAt(s)
                    : route_.line.PointAt(route_.length) +
                          route_.line.DirectionAt(route_.length) * (s - route_.length);
    if (lateralOffset == 0) return p;
    float at = std::clamp(s, 0.0f, route_.length);
    return p + Polyline::RightOf(route_.line.DirectionAt(at)) * lateralOffset;
}

float Autopilot::EnvelopeAt(float s) const {
    if (envelope_.empty()) return 0;
    float spacing = route_.length / static_cast<float>(std::max<size_t>(1, envelope_.size() - 1));
    float f =
        std::clamp(s / std::max(spacing, 1e-3f), 0.0f, static_cast<float>(envelope_.size() - 1));
    size_t i = static_cast<size_t>(f);
    if (i + 1 >= envelope_.size()) return envelope_.back();
    float t = f - static_cast<float>(i);
    return envelope_[i] * (1 - t) + envelope_[i + 1] * t;
}

float Autopilot::EnvelopeMin(float from, float to) const {
    float v = EnvelopeAt(to);
    for (float s = from; s < to; s += 2.0f) v = std::min(v, EnvelopeAt(s));
    return v;
}

void Autopilot::BackOff() {
    ++backOffs_;
    backingFor_ = kBackOffSeconds;
    engine::Log::Info("autopilot on '" + gameObject()->Path() + "': backing off (" +
                      std::to_string(backOffs_) + " of " + std::to_string(kMaxBackOffs) + ")");
}

// The sensor ball: most of the vehicle's width, within bounds.
float Autopilot::SensorRadius() const {
    return std::clamp(halfWidth_ * 0.8f, 0.4f, 1.2f);
}

// A sweep's hit that is no obstacle: the road, the vehicle itself, or what
// it tows (a body jointed to its own, which comes with it).
bool Autopilot::Ignored(const engine::RaycastHit& h) const {
    engine::GameObject* other = h.collider ? h.collider->gameObject() : nullptr;
    if (!other || other->CompareTag("Road")) return true;
    engine::Rigidbody* hitBody = h.collider->attachedRigidbody();
    if (body_ && hitBody == body_.Get()) return true;
    if (other->transform().IsChildOf(*gameObject())) return true;
    auto* joint =
        hitBody ? hitBody->gameObject()->GetComponent<engine::ConfigurableJoint>() : nullptr;
    return joint && body_ && joint->connectedBody.Get() == body_.Get();
}

engine::GameObject* Autopilot::WhatIsBehind(const Vector3& pos, const Vector3& forward) const {
    // From the middle back past the rear bumper, with a metre and a half to spare.
    const float radius = SensorRadius();
    const float length = std::max(front_, -rearAxle_) + 1.5f;
    for (const engine::RaycastHit& h : engine::Physics::SphereCastAll(
             pos + Vector3::Up() * (radius + 0.3f), radius, forward * -1.0f, length,
             engine::Physics::kDefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore))
        if (!Ignored(h)) return h.collider->gameObject();
    return nullptr;
}

// Sweeps a ball along the route ahead of the bumper, piece by piece (one
// piece while the route runs straight), and returns the distance from the
// bumper to the first solid thing that is not the vehicle or the road.
float Autopilot::Sense(float sPos, float speed) const {
    obstacleObject_ = nullptr;
    float radius = SensorRadius();
    float height = radius + 0.3f;
    float bumper = sPos + front_;
    float range = speed * speed / (2 * obstacleDecel) + obstacleGap + 6.0f;
    range = std::clamp(range, 10.0f, 70.0f);
    // Nothing beyond where the bumper will stand at the end matters.
    float last = std::min(bumper + range, route_.length + front_ + 0.5f);
    float a = bumper + radius + 0.15f;
    if (a >= last) return kInf;
    float nearest = kInf;
    while (a < last && nearest == kInf) {
        // Extend the piece while the route keeps its direction.
        Vector3 dirA = FlatUnit(PointAhead(a + 0.5f) - PointAhead(a));
        float b = std::min(last, a + 3.0f);
        while (b < last && b - a < 20.0f) {
            float next = std::min(last, b + 3.0f);
            Vector3 dirB = FlatUnit(PointAhead(next) - PointAhead(b));
            if (std::fabs(SignedAngle(dirA, dirB)) > 4.0f / kDeg) break;
            b = next;
        }
        Vector3 from = PointAhead(a) + Vector3::Up() * height;
        Vector3 to = PointAhead(b) + Vector3::Up() * height;
        Vector3 dir = to - from;
        float len = dir.Magnitude();
        if (len < 1e-3f) break;
        auto hits = engine::Physics::SphereCastAll(from, radius, dir, len,
                                                   engine::Physics::kDefaultRaycastLayers,
                                                   engine::QueryTriggerInteraction::Ignore);
        for (const engine::RaycastHit& h : hits) {
            if (Ignored(h)) continue;
            // The ball's front touches it `distance` on from the piece's start.
            float d = std::max(
                0.0f, h.distance > 0 ? a + radius + h.distance - bumper : a - radius - bumper);
            if (d < nearest) {
                nearest = d;
                obstacleObject_ = h.collider->gameObject();
            }
        }
        a = b;
    }
    return nearest;
}

void Autopilot::Steer(const Vector3& rear, const Vector3& forward, float speed, float dt) {
    VehicleController& c = *controller_.Get();
    float wheelbase = frontAxle_ - rearAxle_;
    float look = std::clamp(std::max(kLookMin, wheelbase) + kLookTime * std::fabs(speed),
                            std::max(kLookMin, wheelbase), kLookMax);
    Vector3 goal = PointAhead(sRear_ + look);
    Vector3 d = FlatUnit(goal - rear);
    float dist = std::max(Polyline::FlatDistance(goal, rear), 0.5f);
    float alpha = SignedAngle(forward, d);
    float delta = std::atan(2 * wheelbase * std::sin(alpha) / dist) * kDeg;
    // Tyres slip in curves, so the geometry alone runs wide: the front
    // axle's distance off the line steers it back (as in a Stanley tracker).
    float sFront = sRear_ + wheelbase;
    Vector3 onLine = PointAhead(sFront);
    Vector3 along = FlatUnit(PointAhead(sFront + 0.5f) - onLine);
    float off = Vector3::Dot(rear + forward * wheelbase - onLine, Polyline::RightOf(along));
    delta -= std::atan(kCrossGain * off / (std::fabs(speed) + 2.0f)) * kDeg;
    // The controller narrows the lock with speed.
    float lock = c.SteerLock(speed * 3.6f);
    float wanted = std::clamp(delta / std::max(lock, 1.0f), -1.0f, 1.0f);
    steer_ += (wanted - steer_) * std::min(1.0f, dt / kSteerSmoothing);
    c.steerInput = steer_;
}

void Autopilot::Pedals(float aim, float speed, float stopping, float dt) {
    VehicleController& c = *controller_.Get();
    engine::Rigidbody* rb = body_.Get();
    c.handbrakeInput = 0;
    if (aim <= 0.01f || stopping == kInf) {
        c.throttleInput = 0;
        c.brakeInput = 1;
        return;
    }
    // The force for the acceleration wanted, drag included.
    float gain = aim < speed ? 2 * kSpeedGain : kSpeedGain;
    float accel = std::clamp(gain * (aim - speed), -2 * obstacleDecel, kMaxAccel);
    if (stopping > 0) accel = std::min(accel, -stopping);
    float mass = rb ? rb->mass : 1000.0f;
    float drag = rb ? rb->drag : 0.0f;
    float force = mass * (accel + drag * speed / (1 + drag * dt));
    if (force >= 0) {
        c.throttleInput = std::clamp(force / std::max(c.maxDriveForce, 1.0f), 0.0f, 1.0f);
        c.brakeInput = 0;
    } else if (force > -c.coastingForce) {
        c.throttleInput = 0;  // rolling resistance slows it enough
        c.brakeInput = 0;
    } else {
        c.throttleInput = 0;
        c.brakeInput = std::clamp(-force / std::max(c.maxBrakeForce, 1.0f), 0.0f, 1.0f);
    }
}

void Autopilot::FixedUpdate() {
    if (state_ == State::Idle) return;
    VehicleController* c = controller_.Get();
    if (!c || !body_) {
        if (state_ != State::Failed) Fail("the vehicle's controller or body is gone");
        return;
    }
    if (state_ == State::Arrived) {
        Hold(true);
        return;
    }
    if (state_ == State::Failed) {
        Hold(std::fabs(c->speed()) < 1.0f);
        return;
    }
    float dt = engine::Time::fixedDeltaTime();
    seconds_ += dt;
    Vector3 pos = transform().position();
    Vector3 forward = FlatUnit(transform().forward());
    float speed = c->speed() / 3.6f;
    sPos_ = Track(pos, sPos_);
    sRear_ = Track(pos + forward * rearAxle_, sRear_);
    if (backingFor_ > 0) {
        backingFor_ -= dt;
        if (!WhatIsBehind(pos, forward)) {
            c->steerInput = 0;
            c->throttleInput = -0.5f;
            c->brakeInput = c->handbrakeInput = 0;
            return;
        }
        backingFor_ = 0;
    }

    float off = Polyline::FlatDistance(pos, PointAhead(std::min(sPos_, route_.length)));
    if (off > offRouteDistance) {
        if (!target.empty() && replans_ < kMaxReplans) {
            ++replans_;
            if (Plan(target, false)) return;
        }
        Fail("left the route (" + std::to_string(static_cast<int>(off)) + " m off it)");
        Hold(false);
        return;
    }

    Steer(pos + forward * rearAxle_, forward, speed, dt);

    // The speed to aim for: curves and limits a little ahead (where the
    // front wheels are), the stop at the end, and anything in the lane.
    // The whole vehicle stays at the curve's speed until its rear is out.
    float remaining = route_.length - sPos_;
    float lead = frontAxle_ + 0.3f * std::max(speed, 0.0f);
    float aim = EnvelopeMin(sRear_, sPos_ + lead);
    // Where it must stand still: the end of the route, or short of an obstacle.
    float room = remaining - kBrakeAt;
    obstacle_ = Sense(sPos_, std::max(speed, 0.0f));
    bool blocked = false;
    // Something just past where the bumper will stand (the wall at the end
    // of a bay) is no reason to stop short of the end.
    bool pastTheEnd = obstacle_ > remaining + 0.2f;
    if (!pastTheEnd && obstacle_ - obstacleGap < room) {
        room = obstacle_ - obstacleGap;
        blocked = room <= 0.2f;
    }
    float stop = room > 0 ? std::max(kCreep, std::sqrt(2 * comfortDecel * room)) : 0.0f;
    if (blocked) stop = 0;
    aim = std::min(aim, stop);
    targetSpeed_ = aim;
    // Braking to stand still at a point: ask for the deceleration that does it.
    float needed = room > 0.05f ? speed * speed / (2 * room) : (speed > 0 ? kInf : 0.0f);
    Pedals(aim, speed, needed > 0.85f * comfortDecel ? needed : 0.0f, dt);

    // Held up this long by something that does not move off (a car facing it
    // that waits for it in turn), a driver backs off to let it by.
    const bool heldUp = blocked && std::fabs(speed) < 0.5f;
    blockedFor_ = heldUp ? blockedFor_ + dt : 0;
    if (blockedFor_ > kBlockedBackOffSeconds && backOffs_ < kMaxBackOffs) {
        if (engine::GameObject* behind = WhatIsBehind(pos, forward)) {
            if (!toldBehind_)
                engine::Log::Info("autopilot on '" + gameObject()->Path() + "': cannot back off, " +
                                  behind->Path() + " is behind it");
            toldBehind_ = true;
        } else {
            BackOff();
            blockedFor_ = 0;
        }
    }
    if (heldUp) {
        if (state_ != State::Blocked) {
            state_ = State::Blocked;
            reason_ = "something in the lane " +
                      std::to_string(static_cast<int>(std::round(obstacle_))) + " m ahead";
        }
    } else if (state_ == State::Blocked && !blocked) {
        state_ = State::Driving;
        reason_.clear();
    }

    // At the end: within the tolerances and at rest, it has arrived.
    Vector3 endDir = Polyline::DirectionOfYaw(route_.end.yaw);
    float heading = std::fabs(SignedAngle(endDir, forward)) * kDeg;
    float distance = Polyline::FlatDistance(pos, route_.end.position);
    bool still = std::fabs(speed * 3.6f) < arriveSpeed;
    if (still && distance <= arriveDistance && heading <= arriveHeading) {
        state_ = State::Arrived;
        reason_.clear();
        Hold(true);
        onArrived.Invoke();
        return;
    }
    if (remaining < -arriveDistance) {
        Fail("passed the end of the route by " +
             std::to_string(static_cast<int>(std::round(-remaining))) + " m");
        Hold(false);
        return;
    }
    if (still && remaining <= kBrakeAt) {
        Fail("stopped " + std::to_string(distance) + " m from the target at " +
             std::to_string(static_cast<int>(heading)) + "° off its heading");
        Hold(true);
        return;
    }
    if (aim > 1.0f && std::fabs(speed) < 0.3f) {
        stuckFor_ += dt;
        if (stuckFor_ > kStuckSeconds && backOffs_ < kMaxBackOffs && !WhatIsBehind(pos, forward)) {
            BackOff();
            stuckFor_ = 0;
        } else if (stuckFor_ > kStuckSeconds) {
            Fail("stuck: it does not move with the throttle on" +
                 (lastHit_.empty() ? std::string() : " (last touched " + lastHit_ + ")"));
            Hold(false);
        }
    } else {
        stuckFor_ = 0;
    }
}

void Autopilot::OnCollisionEnter(const engine::Collision& c) {
    if (state_ == State::Idle) return;
    if (c.gameObject && !c.gameObject->CompareTag("Road")) {
        ++hits_;
        lastHit_ = c.gameObject->Path();
    }
}

}  // namespace packages

using packages::Autopilot;

KERBSIDE_COMPONENT(Autopilot, "Autopilot") {
    type.Field("target", &Autopilot::target)
        .Field("city", &Autopilot::city)
        .Field("driveOnStart", &Autopilot::driveOnStart)
        .Field("respectSpeedLimits", &Autopilot::respectSpeedLimits)
        .Field("speedCap", &Autopilot::speedCap)
        .Field("lateralAccel", &Autopilot::lateralAccel)
        .Field("comfortDecel", &Autopilot::comfortDecel)
        .Field("obstacleDecel", &Autopilot::obstacleDecel)
        .Field("obstacleGap", &Autopilot::obstacleGap)
        .Field("arriveDistance", &Autopilot::arriveDistance)
        .Field("arriveHeading", &Autopilot::arriveHeading)
        .Field("arriveSpeed", &Autopilot::arriveSpeed)
        .Field("offRouteDistance", &Autopilot::offRouteDistance)
        .Field("onArrived", &Autopilot::onArrived)
        .Op("DriveTo", &Autopilot::DriveTo)
        .Op("Cancel", &Autopilot::Cancel)
        .ExecutionOrder(-5);
}
