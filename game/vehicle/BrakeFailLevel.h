#pragma once

namespace game {

// What the brake-failure input needs of its level: the top speed the runaway
// bus may reach, the weak drive and brake force left once the throttle is
// cut, and the level's completion when the bus comes to rest untouched. The
// brake-failure level scripts implement it; the input finds it on the level.
class BrakeFailLevel {
public:
    virtual ~BrakeFailLevel() = default;
    virtual float BrakeFailMaxSpeed() const = 0;
    virtual float BrakeFailFinalForce() const = 0;
    virtual void OnLevelComplete() = 0;
};

}  // namespace game
