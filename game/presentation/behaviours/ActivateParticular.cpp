/*
 * Picks the child index at Awake, from the shared vehicle choice or the field, and lets
 * ChildSwitch show it; an index with no child leaves all of them off.
 */
#include "game/presentation/behaviours/ActivateParticular.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/presentation/behaviours/ChildSwitch.h"
#include "game/state/StaticVariables.h"

namespace game {

void ActivateParticular::Awake() {
    if (VehicleID) index = StaticVariables::VehicleID;
    ChildSwitch::ActivateOnly(*gameObject(), index);
}

}  // namespace game

using game::ActivateParticular;

KERBSIDE_COMPONENT(ActivateParticular, "ActivateParticular") {
    type.Field("VehicleID", &ActivateParticular::VehicleID)
        .Field("index", &ActivateParticular::index);
}
