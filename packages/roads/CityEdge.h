#pragma once
#include <vector>

#include "packages/roads/CityGeometry.h"
#include "packages/roads/RoadGraph.h"

namespace packages {

// The end of the world: a stone wall round the city's bounds (its colliders
// stand taller than the wall looks, so nothing climbs or jumps it), low
// green hills rising beyond it to the west, north and east, and the sea to
// the south, where the wall is the harbour's quay.
class CityEdge {
public:
    static constexpr float kWallHeight = 1.8f;      // what people see
    static constexpr float kColliderHeight = 6.0f;  // what stops vehicles

    static void Build(const RoadGraph& graph, CityGeometry& out);
};

}  // namespace packages
