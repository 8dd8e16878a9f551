/*
 * Plans a route from the vehicle to a place and rebuilds a flat chevron mesh from it. Enabling,
 * the timer in Update, straying off the route and a new place while enabled all lead to Replan,
 * which stores the route, moves the version on and calls Draw. A shared list of the enabled lines,
 * in the order they were switched on, lets Active find the latest.
 */
#include "packages/roads/RouteLine.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "packages/roads/RouteNetwork.h"

namespace packages {

using engine::Vector3;

namespace {

// How often (seconds) it looks whether the vehicle left the route.
constexpr float kOffRouteCheck = 0.5f;

// Built on first use, so it does not depend on the order in which static objects are set up.
std::vector<engine::Ref<RouteLine>>& Switched() {
    static std::vector<engine::Ref<RouteLine>> on;
    return on;
}

// Triangles face up (counter-clockwise seen from above).
void AddTriangle(engine::Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    Vector3 n = Vector3::Cross(m.vertices[b].position - m.vertices[a].position,
                               m.vertices[c].position - m.vertices[a].position);
    // The two arms of a chevron are mirror images, so their corners wind opposite ways; comparing
    // with the vertex normal turns both upward. The normals must be set before this call.
    if (Vector3::Dot(n, m.vertices[a].normal) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

}  // namespace

RouteLine* RouteLine::Active() {
    auto& on = Switched();
    for (auto it = on.rbegin(); it != on.rend(); ++it)
        if (RouteLine* r = it->Get()) return r;
    return nullptr;
}

void RouteLine::OnEnable() {
    auto& on = Switched();
    // Removing this line's old entry first avoids a duplicate and moves it to the end, where
    // Active looks first. Empty refs go too.
    std::erase_if(on, [&](const engine::Ref<RouteLine>& r) { return !r || r.Get() == this; });
    on.push_back(this);
    Replan();
}

void RouteLine::OnDisable() {
    std::erase_if(Switched(),
                  [&](const engine::Ref<RouteLine>& r) { return !r || r.Get() == this; });
}

void RouteLine::SetPlace(const std::string& slot) {
    place = slot;
    // While disabled only the name is stored; OnEnable plans with it later.
    if (isActiveAndEnabled()) Replan();
}

engine::GameObject* RouteLine::Vehicle() const {
    return RouteNetwork::PlayerVehicle(vehicle.Get());
}

void RouteLine::Replan() {
    sinceReplan_ = 0;
    // Moves on for a failed plan too, so readers also notice when a route is lost.
    ++version_;
    route_ = engine::Engine::Current().Subsystem<RouteNetwork>().PlanFrom(Vehicle(), place, city);
    // Only a message that differs from the last one is logged, as a failing plan is retried every
    // interval. Success clears it, so the same failure can be logged again later.
    if (!route_.found && route_.error != warned_) {
        engine::Log::Warning("route line '" + gameObject()->Path() + "': " + route_.error);
        warned_ = route_.error;
    }
    if (route_.found) warned_.clear();
    Draw();
}

void RouteLine::Draw() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<engine::MeshRenderer>();
    renderer->castShadows = false;
    auto material = renderer->sharedMaterial();
    if (!material || material->name != "RouteLine") {
        material = std::make_shared<engine::Material>("RouteLine", engine::ShaderKind::Unlit);
        renderer->SetSharedMaterial(material);
    }
    material->color = color;

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "RouteLine";
    chevrons_ = 0;
    // The lower limit on spacing keeps the loop below from running forever on zero. When this is
    // skipped the mesh stays empty, and setting it wipes the old chevrons.
    if (route_.found && spacing > 0.1f) {
        engine::Transform& t = transform();
        Vector3 up = t.InverseTransformDirection(Vector3::Up()).Normalized();
        float end = drawLength > 0 ? std::min(route_.length, drawLength) : route_.length;
        float half = chevronSize * 0.5f, depth = chevronSize * 0.45f, thick = chevronSize * 0.3f;
        // Keeps each tip short of the end: 20 m of route with the default sizes gets chevrons at
        // 4, 8, 12 and 16 m.
        for (float s = spacing; s + depth < end; s += spacing) {
            Vector3 c = route_.line.PointAt(s) + Vector3::Up() * height;
            Vector3 d = route_.line.DirectionAt(s);
            Vector3 r = Polyline::RightOf(d);
            Vector3 tip = c + d * depth;
            for (float side : {-1.0f, 1.0f}) {
                Vector3 wing = c - d * depth + r * (side * half);
                // Each arm is a slanted four-sided strip from tip to wing, with its rear edge
                // shifted back by the thickness.
                Vector3 corners[4] = {tip, wing, wing - d * thick, tip - d * thick};
                uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
                for (const Vector3& p : corners) {
                    engine::Mesh::Vertex vx;
                    vx.position = t.InverseTransformPoint(p);
                    vx.normal = up;
                    mesh->vertices.push_back(vx);
                }
                AddTriangle(*mesh, base, base + 1, base + 2);
                AddTriangle(*mesh, base, base + 2, base + 3);
            }
            ++chevrons_;
        }
    }
    mesh->subMeshes = {{0, static_cast<uint32_t>(mesh->indices.size())}};
    mesh->RecalculateBounds();
    filter->SetMesh(std::move(mesh));
}

void RouteLine::Update() {
    sinceReplan_ += engine::Time::deltaTime();
    if (sinceReplan_ >= replanSeconds) {
        Replan();
        return;
    }
    // Off the route: plan again at once rather than at the next interval.
    if (!route_.found) return;
    float checked = sinceReplan_ - engine::Time::deltaTime();
    // True unless this frame crossed a multiple of the check interval: going from 0.99 to 1.01 s
    // moves from step 1 to step 2, so the distance is tested once there instead of every frame.
    if (static_cast<int>(sinceReplan_ / kOffRouteCheck) ==
        static_cast<int>(checked / kOffRouteCheck))
        return;
    // Without a vehicle the current route stays until the next timed replan.
    if (engine::GameObject* v = Vehicle())
        if (route_.line.Project(v->transform().position()).distance > offRouteDistance) Replan();
}

}  // namespace packages

using packages::RouteLine;

KERBSIDE_COMPONENT(RouteLine, "RouteLine") {
    type.Field("place", &RouteLine::place)
        .Field("vehicle", &RouteLine::vehicle)
        .Field("city", &RouteLine::city)
        .Field("replanSeconds", &RouteLine::replanSeconds)
        .Field("offRouteDistance", &RouteLine::offRouteDistance)
        .Field("spacing", &RouteLine::spacing)
        .Field("chevronSize", &RouteLine::chevronSize)
        .Field("height", &RouteLine::height)
        .Field("drawLength", &RouteLine::drawLength)
        .Field("color", &RouteLine::color)
        .Op("Replan", &RouteLine::Replan)
        .Op("SetPlace", &RouteLine::SetPlace);
}
