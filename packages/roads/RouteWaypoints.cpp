#include "packages/roads/RouteWaypoints.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/roads/RouteNetwork.h"
#include "packages/roads/RoutePlanner.h"

namespace packages {

void RouteWaypoints::Awake() {
    Build();
}

bool RouteWaypoints::Build() {
    if (built_) return true;
    RoutePlanner* planner = engine::Engine::Current().Subsystem<RouteNetwork>().Planner(city);
    Route route = planner ? planner->Between(from, to) : Route{};
    if (!route.found || route.line.empty()) {
        engine::Log::Error("RouteWaypoints on '" + gameObject()->name + "': no way from '" + from +
                           "' to '" + to + "'" + (route.error.empty() ? "" : ": " + route.error));
        return false;
    }
    float step = std::max(spacing, 0.5f);
    float length = route.line.length();
    int index = 0;
    for (float s = 0;; s = std::min(s + step, length)) {
        engine::GameObject* point =
            engine::GameObject::Create("Waypoint" + std::to_string(index++), gameObject());
        point->transform().SetPosition(route.line.PointAt(s));
        if (s >= length) break;
    }
    built_ = true;
    return true;
}

}  // namespace packages

using packages::RouteWaypoints;

KERBSIDE_COMPONENT(RouteWaypoints, "RouteWaypoints") {
    type.Field("from", &RouteWaypoints::from)
        .Field("to", &RouteWaypoints::to)
        .Field("city", &RouteWaypoints::city)
        .Field("spacing", &RouteWaypoints::spacing)
        .Op("Build", &RouteWaypoints::Build);
}
