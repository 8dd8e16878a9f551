/*
 * Looks the place name up in the scene's City during Awake and moves the object to the pose found,
 * with both failure checks returning before the transform is touched.
 */
#include "packages/roads/PlaceAnchor.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/roads/City.h"

namespace packages {

void PlaceAnchor::Awake() {
    const std::string where = "PlaceAnchor on '" + gameObject()->Path() + "'";
    City* city = City::Instance();
    if (!city) {
        engine::Log::Error(where + ": no city to find '" + place + "' in");
        return;
    }
    City::Lookup found = city->Resolve(place);
    if (!found.ok()) {
        engine::Log::Error(where + ": cannot place at '" + place + "': " + found.error);
        return;
    }
    // Pitch and roll become zero, whatever the object had before; only yaw comes from the pose.
    transform().SetPositionAndRotation(found.pose.position,
                                       engine::Quaternion::Euler(0, found.pose.yaw, 0));
}

}  // namespace packages

using packages::PlaceAnchor;

// Right after the city (-950), before the orchestrator and the level scripts
// read the markers it places.
KERBSIDE_COMPONENT(PlaceAnchor, "PlaceAnchor") {
    // Awake looks the city up, so this must stay above -950.
    type.ExecutionOrder(-940).Field("place", &PlaceAnchor::place);
}
