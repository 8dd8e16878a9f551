#pragma once
#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace packages {

// Turns its object into a waypoint path along the lanes: before the first
// frame it plans the way from slot `from` to slot `to` ("Place/slot") and
// makes a child waypoint every `spacing` metres of it, the last on `to`
// itself; with `via` slots the way passes each of them in order (a race's
// check points), leg by leg. A WaypointMover given this object as its path then drives the
// lanes as the planner would. A route that cannot be planned is one error
// naming the object, and the path stays empty.
class RouteWaypoints : public engine::Component {
public:
    std::string from, to;
    std::vector<std::string> via;  // "Place/slot"s passed on the way, in order
    std::string city = "City";
    float spacing = 6.0f;  // metres

    // Makes the waypoints now (once); false when there is no route.
    bool Build();
    bool built() const { return built_; }

protected:
    void Awake() override;

private:
    bool built_ = false;
};

}  // namespace packages
