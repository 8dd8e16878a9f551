/*
 * Carries an object along the waypoints of a selected path. StartMove checks the path, picks the
 * first target and settles the rate; Update then spends that rate times the frame time on the
 * legs, turns through Face and fires onPathComplete at the end. Both take their points from
 * Waypoints, which rebuilds the list on every call. moving_ gates the whole run, while paused_
 * only suspends it with target_ and direction_ kept.
 */
#include "packages/movers/WaypointMover.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace packages {

using engine::Vector3;

std::vector<Vector3> WaypointMover::Waypoints() const {
    std::vector<Vector3> out;
    // A bad index or an unset path yields an empty list, which Update takes as the signal to stop.
    if (pathIndex_ < 0 || pathIndex_ >= static_cast<int>(paths.size())) return out;
    engine::GameObject* path = paths[static_cast<size_t>(pathIndex_)].Get();
    if (!path) return out;
    for (engine::GameObject* w : path->transform().children())
        out.push_back(w->transform().position());
    return out;
}

void WaypointMover::StartMove() {
    // State is reset before the checks, so a start that fails leaves the mover halted rather than
    // on its old run.
    moving_ = false;
    paused_ = false;
    target_ = 0;
    direction_ = 1;
    const std::string who = "WaypointMover on '" + gameObject()->Path() + "'";
    if (pathIndex_ < 0 || pathIndex_ >= static_cast<int>(paths.size())) {
        engine::Log::Error(who + ": path " + std::to_string(pathIndex_) +
                           " does not exist (it has " + std::to_string(paths.size()) + ")");
        return;
    }
    std::vector<Vector3> pts = Waypoints();
    if (pts.empty()) {
        engine::Log::Error(who + ": path " + std::to_string(pathIndex_) + " has no waypoints");
        return;
    }
    if (moveToPathStart) {
        transform().SetPosition(pts[0]);
        target_ = pts.size() > 1 ? 1 : 0;
        // A zero dt makes Face snap, whatever turnSpeed is.
        if (pts.size() > 1 && orientToPath) Face(pts[1] - pts[0], 0);
    }
    unitsPerSecond_ = speed;
    if (speedMode == SpeedMode::PathDuration) {
        float length = 0;
        for (size_t k = 1; k < pts.size(); ++k) length += Vector3::Distance(pts[k - 1], pts[k]);
        if (loopType == LoopType::Loop && pts.size() > 1)
            length += Vector3::Distance(pts.back(), pts.front());
        // Length over time gives the rate: 30 units in 6 seconds is 5 units per second. The walk
        // to the first waypoint, when moveToPathStart is off, is not counted.
        unitsPerSecond_ = speed > 0 ? length / speed : 0.0f;
    }
    moving_ = true;
}

void WaypointMover::Stop() {
    moving_ = false;
    paused_ = false;
    target_ = 0;
    direction_ = 1;
}

void WaypointMover::Pause() {
    paused_ = true;
}

void WaypointMover::Resume() {
    paused_ = false;
}

void WaypointMover::OnEnable() {
    if (moveOnEnable) StartMove();
}

void WaypointMover::OnDisable() {
    moving_ = false;
}

void WaypointMover::Face(const Vector3& direction, float dt) {
    if (!orientToPath || direction.SqrMagnitude() < 1e-10f) return;
    engine::Quaternion want = engine::Quaternion::LookRotation(direction);
    if (turnSpeed <= 0 || dt <= 0) {
        transform().SetRotation(want);
        return;
    }
    engine::Quaternion now = transform().rotation();
    float angle = engine::Quaternion::Angle(now, want);
    float step = turnSpeed * dt;
    // Slerp takes the fraction of the angle this frame allows: 1.8 of 45 degrees is 0.04. The
    // first case also keeps a zero angle out of the division.
    transform().SetRotation(angle <= step ? want
                                          : engine::Quaternion::Slerp(now, want, step / angle));
}

void WaypointMover::Update() {
    if (!moving_ || paused_) return;
    std::vector<Vector3> pts = Waypoints();
    if (pts.empty()) {
        moving_ = false;
        return;
    }
    const float dt = engine::Time::deltaTime();
    float left = unitsPerSecond_ * dt;
    const int last = static_cast<int>(pts.size()) - 1;
    Vector3 pos = transform().position();
    Vector3 heading;
    bool finished = false;
    // A long frame may pass several waypoints.
    for (int guard = 0; left > 0 && guard < 10000; ++guard) {
        // The path may have lost waypoints since target_ was set, so the index is clamped before
        // use.
        target_ = std::clamp(target_, 0, last);
        Vector3 to = pts[static_cast<size_t>(target_)] - pos;
        float d = to.Magnitude();
        if (d > 1e-6f) heading = to;
        if (d > left) {
            pos += to * (left / d);
            left = 0;
            break;
        }
        pos = pts[static_cast<size_t>(target_)];
        // The rest carries over: with 5 units to spend and a waypoint 2 away, 3 go into the next
        // leg. Coincident waypoints use up nothing, so guard bounds the loop.
        left -= d;
        // Reached a waypoint: pick the next.
        if (last == 0) {
            // A lone waypoint completes the path whatever loopType says.
            finished = true;
            break;
        }
        int next = target_ + direction_;
        if (next > last || next < 0) {
            if (loopType == LoopType::Loop) {
                next = 0;
            } else if (loopType == LoopType::PingPong) {
                // With last = 3, stepping on from 3 gives 4, so the direction flips and 2 is next.
                direction_ = -direction_;
                next = target_ + direction_;
            } else {
                finished = true;
                break;
            }
        }
        target_ = next;
    }
    transform().SetPosition(pos);
    Face(heading, dt);
    if (finished) {
        // Cleared before the event so that a handler calling StartMove is not undone afterwards.
        moving_ = false;
        onPathComplete.Invoke();
    }
}

}  // namespace packages

using packages::WaypointMover;

KERBSIDE_COMPONENT(WaypointMover, "WaypointMover") {
    type.Field("paths", &WaypointMover::paths)
        .Property("pathIndex", &WaypointMover::pathIndex, &WaypointMover::SetPathIndex)
        .Field("speed", &WaypointMover::speed)
        .Field("speedMode", &WaypointMover::speedMode)
        .Field("loopType", &WaypointMover::loopType)
        .Field("orientToPath", &WaypointMover::orientToPath)
        .Field("turnSpeed", &WaypointMover::turnSpeed)
        .Field("moveToPathStart", &WaypointMover::moveToPathStart)
        .Field("moveOnEnable", &WaypointMover::moveOnEnable)
        .Field("onPathComplete", &WaypointMover::onPathComplete)
        .Op("Stop", &WaypointMover::Stop)
        .Op("StartMove", &WaypointMover::StartMove)
        .Op("Pause", &WaypointMover::Pause)
        .Op("Resume", &WaypointMover::Resume)
        .Op("SetPathIndex", &WaypointMover::SetPathIndex);
}
