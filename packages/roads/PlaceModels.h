#pragma once
#include <vector>

#include "packages/roads/CityGeometry.h"
#include "packages/roads/PlaceLayout.h"

namespace packages {

// The looks and colliders of the places' furniture: shelters and stop
// signs, pump islands under a canopy held up by four pillars, the fuel shop,
// the drive-through garage (two walls and a roof, open at both ends), the
// terminal building, the check-post booth and barrier, market stalls and
// warehouses. Equal pieces share one mesh, so the renderer batches them.
//
// The barrier's boom is its own part, "Boom", pivoting on its post with the
// arm along +x, as the barrier animations expect; it is built raised (the
// way open) and has no collider, so traffic is never stopped by a boom that
// nothing lowers. Its furniture is turned half round from the layout's pose
// so the post stands on the kerb side.
class PlaceModels {
public:
    static std::vector<std::vector<CityFurniture>> Build(const std::vector<PlaceLayout>& places);
};

}  // namespace packages
