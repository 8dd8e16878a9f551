#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace packages {

// Moves its object along one of several waypoint paths on game time. A path
// is an object whose children, in order, are the waypoints (read live, so a
// path may move). pathIndex picks the path; a game-side subclass can set it
// in its own OnEnable before calling this one's (e.g. from the chosen
// vehicle) so each vehicle type gets its own route.
//
// Enabled (with moveOnEnable), it starts from the first waypoint; the "Stop"
// operation (and Stop()) halts it where it is and forgets its progress, so
// the next start begins the path again. Pause/Resume keep the progress.
// An out-of-range path or an empty path logs an error and does not move.
class WaypointMover : public engine::Component {
public:
    enum class LoopType { None = 0, Loop = 1, PingPong = 2 };
    // UnitsPerSecond: `speed` is a speed. PathDuration: `speed` is the time
    // in seconds for one pass of the path (a lap time).
    enum class SpeedMode { UnitsPerSecond = 0, PathDuration = 1 };

    std::vector<engine::Ref<engine::GameObject>> paths;
    float speed = 5.0f;
    SpeedMode speedMode = SpeedMode::UnitsPerSecond;
    LoopType loopType = LoopType::None;
    bool orientToPath = true;
    // Degrees per second when turning to face the path; 0 faces it at once.
    float turnSpeed = 0.0f;
    // Jump to the first waypoint when starting (else walk to it).
    bool moveToPathStart = true;
    bool moveOnEnable = true;
    // Fired when a path without looping reaches its last waypoint.
    engine::Event onPathComplete;

    int pathIndex() const { return pathIndex_; }
    // Used from the next start on.
    void SetPathIndex(int index) { pathIndex_ = index; }

    void StartMove();
    void Stop();
    void Pause();
    void Resume();
    bool isMoving() const { return moving_ && !paused_; }
    // Index of the waypoint being walked to.
    int currentWaypoint() const { return target_; }
    // World positions of the selected path's waypoints (empty if none).
    std::vector<engine::Vector3> Waypoints() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Face(const engine::Vector3& direction, float dt);

    int pathIndex_ = 0;
    bool moving_ = false;
    bool paused_ = false;
    int target_ = 0;
    int direction_ = 1;
    float unitsPerSecond_ = 0;
};

}  // namespace packages
