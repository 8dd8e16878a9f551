#pragma once
#include <cstdint>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "packages/roads/Route.h"

namespace engine {
class GameObject;
}

namespace packages {

// A path indicator: while enabled it plans the way from a vehicle (`vehicle`,
// else the object tagged "Player") to the slot `place` and paints it on the
// road as chevrons every `spacing` metres, just above the asphalt, through
// the MeshFilter and MeshRenderer of its object (added when missing; the
// mesh is in the object's own space, so the object may sit anywhere). It
// plans again every `replanSeconds` and whenever the vehicle is more than
// `offRouteDistance` off the route. With no route it draws nothing and says
// why in the log once (until a route is found again).
//
// Level scripts switch such objects on and off (the path to the pick-up,
// the path to the drop); the minimap shows the route of the one switched on
// last (Active()).
class RouteLine : public engine::Component {
public:
    std::string place;  // "Place/slot" or a place name
    engine::Ref<engine::GameObject> vehicle;
    std::string city = "City";
    float replanSeconds = 3.0f;
    float offRouteDistance = 6.0f;
    float spacing = 4.0f;      // metres between chevrons
    float chevronSize = 1.6f;  // metres across
    float height = 0.05f;      // above the road
    float drawLength = 0;      // metres of route drawn ahead of the vehicle; 0 = all of it
    engine::Color color{1.0f, 0.8f, 0.1f, 1};

    // Plans now (also an operation for event bindings).
    void Replan();
    void SetPlace(const std::string& slot);

    bool hasRoute() const { return route_.found; }
    const Route& route() const { return route_; }
    // Moves on each time the route is planned again (readers redraw on a change).
    uint64_t version() const { return version_; }
    int chevronCount() const { return chevrons_; }

    // The route line switched on most recently that is still on, or null.
    static RouteLine* Active();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::GameObject* Vehicle() const;
    void Draw();

    Route route_;
    uint64_t version_ = 0;
    int chevrons_ = 0;
    float sinceReplan_ = 0;
    std::string warned_;  // the failure already logged
};

}  // namespace packages
