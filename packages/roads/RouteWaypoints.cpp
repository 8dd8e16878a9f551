/*
 * Plans a route through the stops from, via and to, one leg at a time, and drops child objects
 * along it at even distances. Awake calls Build, which can also be called by hand through the
 * registered operation. The children are made only after the last leg is planned, so a failed leg
 * leaves none behind.
 */
#include "packages/roads/RouteWaypoints.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/roads/Polyline.h"
#include "packages/roads/RouteNetwork.h"
#include "packages/roads/RoutePlanner.h"

namespace packages {

void RouteWaypoints::Awake() {
    Build();
}

bool RouteWaypoints::Build() {
    // Keeps a second call from adding a second set of waypoints. A failed build leaves the flag
    // unset, so it can be tried again.
    if (built_) return true;
    RoutePlanner* planner = engine::Engine::Current().Subsystem<RouteNetwork>().Planner(city);
    std::vector<std::string> stops{from};
    stops.insert(stops.end(), via.begin(), via.end());
    stops.push_back(to);
    // The legs joined end to end: each starts on the slot the last one ended on.
    std::vector<engine::Vector3> points;
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        Route leg = planner ? planner->Between(stops[i], stops[i + 1]) : Route{};
        if (!leg.found || leg.line.empty()) {
            engine::Log::Error("RouteWaypoints on '" + gameObject()->name + "': no way from '" +
                               stops[i] + "' to '" + stops[i + 1] + "'" +
                               (leg.error.empty() ? "" : ": " + leg.error));
            return false;
        }
        const auto& legPoints = leg.line.points();
        // Later legs skip their first point, which is where the previous leg ended.
        points.insert(points.end(), legPoints.begin() + (points.empty() ? 0 : 1), legPoints.end());
    }
    Polyline line(std::move(points));
    // The floor keeps the loop below moving forward when spacing is zero or negative.
    float step = std::max(spacing, 0.5f);
    float length = line.length();
    int index = 0;
    // The step is clamped to the length, so the end always gets a waypoint: 20 m at a spacing of 6
    // gives 0, 6, 12, 18 and 20.
    for (float s = 0;; s = std::min(s + step, length)) {
        engine::GameObject* point =
            engine::GameObject::Create("Waypoint" + std::to_string(index++), gameObject());
        point->transform().SetPosition(line.PointAt(s));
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
        .Field("via", &RouteWaypoints::via)
        .Field("city", &RouteWaypoints::city)
        .Field("spacing", &RouteWaypoints::spacing)
        .Op("Build", &RouteWaypoints::Build);
}
