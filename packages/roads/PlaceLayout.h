#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "packages/roads/Polyline.h"
#include "packages/roads/RoadGraph.h"

namespace packages {

// A position and heading on the ground (yaw in degrees about y; 0 faces +z).
struct RoadPose {
    engine::Vector3 position;
    float yaw = 0;
};

// Where a driving line joins or leaves: a lane of a road at a distance along
// the road (measured along the road's forward direction, whatever the lane's
// direction), or a point of another lot lane.
struct LaneJoin {
    enum class Kind { None, RoadLane, LotLane };
    Kind kind = Kind::None;
    int road = -1;
    bool forward = true;
    int lane = 0;
    float at = 0;      // RoadLane: distance along the road; LotLane: along that lot lane
    int lotLane = -1;  // LotLane: index in the place's lotLanes
};

// A named position of a place ("park", "pump1", "bay14") and how a vehicle
// reaches it: along a road lane or a lot lane to `reachAt`, then straight on
// to the pose.
struct PlaceSlot {
    std::string name;
    RoadPose pose;
    LaneJoin reach;  // kind None: not a driving target (a shelter, a waiting spot)
};

// Something the place stands on the ground: a building, a shelter, a pump
// island. The builder picks its look from `what`.
struct PlaceFurniture {
    std::string what;  // shelter, pump, canopy, shop, garage, terminal, booth, barrier, stall,
                       // warehouse, sign
    RoadPose pose;
    engine::Vector3 size;  // width (x), height (y), depth (z) in the furniture's own frame
};

// A one-way driving line inside a lot (a forecourt, a car park aisle, a bay).
struct LotLane {
    Polyline line;
    LaneJoin from;  // where it starts
    LaneJoin to;    // where it ends (None: a dead end, such as a parking bay)
};

// What a place adds to the city: slots, asphalt beyond the roads, driving
// lines off the road, and furniture. Laid out from the road alone, so the
// builder (meshes, colliders) and the route planner agree on every metre.
struct PlaceLayout {
    std::string name;
    std::string kind;
    std::vector<PlaceSlot> slots;
    std::vector<std::vector<engine::Vector3>> asphalt;  // closed outlines (lots, driveways)
    std::vector<std::vector<engine::Vector3>>
        markings;  // closed outlines painted on the asphalt (bay lines)
    std::vector<LotLane> lotLanes;
    std::vector<PlaceFurniture> furniture;
    // The stretch of kerb the place keeps clear of trees, lamps and parked
    // dressing: road distances along the road.
    float clearFrom = 0, clearTo = 0;

    const PlaceSlot* Slot(const std::string& slotName) const;

    // Lays out one place of the graph.
    static PlaceLayout Make(const RoadGraph& graph, const RoadPlace& place);
    static std::vector<PlaceLayout> MakeAll(const RoadGraph& graph);

    // Finds "Place/slot" ("FuelEast/pump2", "ParkingHarbour/bay14") or a bare
    // place name, which means its first driving target ("park" for a stop).
    // Returns null and says why in `error` when there is no such place or slot.
    static const PlaceSlot* Find(const std::vector<PlaceLayout>& places, const std::string& ref,
                                 std::string* error = nullptr);
};

}  // namespace packages
