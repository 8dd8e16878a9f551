#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "packages/roads/Route.h"

namespace engine {
class GameObject;
}

namespace packages {

// A camera flight along the way from a vehicle to a place, for a level's
// intro: when enabled it plans the route (as a path indicator does) and then
// flies its object over it in `duration` seconds of game time, high above
// the middle of the route and low over both ends, looking ahead along the
// road and at the place in the end. The shot is built from the route, so a
// level never places an intro camera by hand. Without a route it circles
// the vehicle instead and says why in the log once.
class RouteFlyover : public engine::Component {
public:
    std::string place;                        // "Place/slot" or a place name
    engine::Ref<engine::GameObject> vehicle;  // else the object tagged "Player"
    std::string city = "City";
    float duration = 6.0f;
    float startHeight = 6.0f;  // metres over the vehicle as it starts
    float topHeight = 60.0f;   // at its highest, over the middle of the route
    float endHeight = 12.0f;   // over the place
    float behind = 14.0f;      // how far behind the flight's point the camera trails
    float lookAhead = 40.0f;   // metres along the route it looks ahead

    void Replan();
    const Route& route() const { return route_; }
    float elapsed() const { return elapsed_; }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::GameObject* Vehicle() const;
    void Place(float t);

    Route route_;
    float elapsed_ = 0;
};

}  // namespace packages
