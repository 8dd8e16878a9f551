#pragma once
#include <string>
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

    struct Options {
        // Prop kinds ("lamp", "hydrant") kept apart from the rest of a tile's
        // dressing: their own mesh per tile and no part in the props' collider mesh.
        std::vector<std::string> breakableKinds;
    };

    static CityGeometry Build(const RoadGraph& graph, const std::vector<PlaceLayout>& places,
                              const Options& options = {});
    // The look of one tile's breakable props (`tile` indexes geometry.tiles)
    // without those `hidden` marks (by prop index; props past its end are shown):
    // the tile's breakablesLook less their vertices and triangles, so with none
    // hidden it is that very mesh.
    static CityMesh BreakablesLook(const CityGeometry& geometry, size_t tile,
                                   const std::vector<bool>& hidden);
};

}  // namespace packages
