#pragma once

namespace engine {
class GameObject;
}

namespace game {

// What the vehicle's contact handler needs of a race level: the opponent
// whose engine is heard from the second check point on, the finish shown
// after the last check point, and the parent of the check points in order
// (each is shown once the one before it is taken). Race level scripts
// implement it and register themselves on the vehicle's VehicleTrigger.
class RaceCourse {
public:
    virtual ~RaceCourse() = default;
    virtual engine::GameObject* RaceOpponent() = 0;
    virtual engine::GameObject* RaceFinish() = 0;
    virtual engine::GameObject* RaceCheckPoints() = 0;
};

}  // namespace game
