/*
 * Moves its object along a planned route, as a function of the elapsed fraction of the flight.
 * Enabling resets the clock, plans the route and places the object at once; LateUpdate then
 * advances the clock and places it again. Place works out the whole pose from that fraction and
 * the stored route, so no pose carries over between frames.
 */
#include "packages/roads/RouteFlyover.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/roads/RouteNetwork.h"

namespace packages {

using engine::Vector3;

namespace {
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
}  // namespace

engine::GameObject* RouteFlyover::Vehicle() const {
    return RouteNetwork::PlayerVehicle(vehicle.Get());
}

void RouteFlyover::OnEnable() {
    elapsed_ = 0;
    Replan();
    Place(0);
}

// Leaves elapsed_ alone, so a replan in mid-flight carries on at the same fraction of the new
// route.
void RouteFlyover::Replan() {
    route_ = engine::Engine::Current().Subsystem<RouteNetwork>().PlanFrom(Vehicle(), place, city);
    if (!route_.found)
        engine::Log::Warning("intro flight '" + gameObject()->Path() + "': " + route_.error +
                             "; circling the vehicle instead");
}

void RouteFlyover::LateUpdate() {
    elapsed_ += engine::Time::deltaTime();
    // A duration of zero or less goes straight to the final pose; Place clamps the fraction, so
    // the object holds that pose once the time is up.
    Place(duration > 0 ? elapsed_ / duration : 1.0f);
}

void RouteFlyover::Place(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    engine::Transform& tr = transform();
    if (!route_.found) {
        engine::GameObject* v = Vehicle();
        if (!v) return;
        // A slow turn round the vehicle, a bus length and a half away.
        float a = t * 3.14159f;
        Vector3 centre = v->transform().position();
        Vector3 at = centre + Vector3{std::sin(a) * 18, startHeight, std::cos(a) * 18};
        tr.SetPositionAndRotation(at, engine::Quaternion::LookRotation(centre - at));
        return;
    }
    const float length = route_.line.length();
    const float s = Smooth(t) * length;
    // Low at both ends, high over the middle: the player sees the whole way.
    float rise = std::sin(std::clamp(t, 0.0f, 1.0f) * 3.14159f);
    // The arc adds to the blend of the two end heights: with the defaults, halfway is 9 + 60 = 69
    // m up.
    float height = startHeight + (endHeight - startHeight) * Smooth(t) + topHeight * rise;
    Vector3 onRoute = route_.line.PointAt(s);
    // The trailing distance halves at the top of the arc, from 14 m to 7 m by default.
    Vector3 back = route_.line.DirectionAt(s) * -behind * (1 - rise * 0.5f);
    Vector3 at = onRoute + back + Vector3::Up() * height;
    // Looks ahead along the road, and at the place as the flight ends.
    Vector3 ahead = route_.line.PointAt(std::min(length, s + lookAhead));
    // Smooth clamps its input, so the aim stays on the road until t = 0.6, is half on the place at
    // 0.8 and fully on it at 1.
    Vector3 target = Vector3::Lerp(ahead, route_.end.position, Smooth((t - 0.6f) / 0.4f));
    tr.SetPositionAndRotation(at, engine::Quaternion::LookRotation(target - at));
}

}  // namespace packages

using packages::RouteFlyover;

KERBSIDE_COMPONENT(RouteFlyover, "RouteFlyover") {
    type.Field("place", &RouteFlyover::place)
        .Field("vehicle", &RouteFlyover::vehicle)
        .Field("city", &RouteFlyover::city)
        .Field("duration", &RouteFlyover::duration)
        .Field("startHeight", &RouteFlyover::startHeight)
        .Field("topHeight", &RouteFlyover::topHeight)
        .Field("endHeight", &RouteFlyover::endHeight)
        .Field("behind", &RouteFlyover::behind)
        .Field("lookAhead", &RouteFlyover::lookAhead)
        .Op("Replan", &RouteFlyover::Replan);
}
