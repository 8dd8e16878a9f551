#pragma once
#include <cstdint>

#include "packages/roads/CityGeometry.h"
#include "packages/roads/CityMeshWriter.h"

namespace packages {

// The look of a building in its district's style, built from boxes and
// roofs into a tile's mesh: town terraces (coloured walls with windows, shop
// fronts and awnings), office towers (glass on a stone podium), harbour
// sheds (metal, low gable roofs, big doors), suburban houses (pitched tiled
// roofs, front doors, chimneys) and factories (concrete, chimneys, loading
// doors). `variant` picks colours and details, so neighbours differ.
class BuildingLooks {
public:
    static void Add(CityMeshWriter& out, const CityBuilding& building, uint32_t variant);
};

}  // namespace packages
