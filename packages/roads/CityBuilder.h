#pragma once
#include <vector>

#include "packages/roads/CityGeometry.h"
#include "packages/roads/PlaceLayout.h"
#include "packages/roads/RoadGraph.h"

namespace packages {

// Builds the whole city from its road graph and its places' layouts: the
// ground plan (CityOutlines), cut into square tiles and triangulated into
// meshes (asphalt, kerb stones and walls, pavements, block ground, paint),
// buildings and street dressing, the places' furniture, the walkways people
// use and the city's edge. Pure and deterministic: the same graph gives the
// same geometry, byte for byte; nothing here touches the engine's objects.
class CityBuilder {
public:
    static constexpr float kTileSize = 250.0f;

    static CityGeometry Build(const RoadGraph& graph, const std::vector<PlaceLayout>& places);
};

}  // namespace packages
