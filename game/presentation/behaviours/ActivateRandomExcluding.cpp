/*
 * Reads the chosen vehicle at Awake and shows a random child whose ObjectIndex differs from it.
 * The public operation can draw again later, with the same exclusion, since only Awake sets it.
 */
#include "game/presentation/behaviours/ActivateRandomExcluding.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/presentation/behaviours/ChildSwitch.h"
#include "game/presentation/behaviours/ObjectIndex.h"
#include "game/state/StaticVariables.h"

namespace game {

void ActivateRandomExcluding::Awake() {
    IndexToExclude = StaticVariables::VehicleID;
    ActivateAnExcludingRandomObject();
}

void ActivateRandomExcluding::ActivateAnExcludingRandomObject() {
    engine::Transform& t = transform();
    auto excluded = [&](int k) {
        auto* idx = t.GetChild(k)->GetComponent<ObjectIndex>();
        // A child without an ObjectIndex is never excluded, so it can be drawn whatever the
        // vehicle.
        return idx && idx->Index == IndexToExclude;
    };
    // Drawing until a fitting child comes up would never end without one.
    bool anyFits = false;
    for (int k = 0; k < t.childCount(); ++k) anyFits = anyFits || !excluded(k);
    ChildSwitch::DeactivateAll(*gameObject());
    // The children are already off here, so with nothing to draw none is left showing.
    if (!anyFits) {
        engine::Log::Error("ActivateRandomExcluding on '" + gameObject()->name +
                           "': no child other than index " + std::to_string(IndexToExclude));
        return;
    }
    // Draws again on an excluded child; the check above ensures that at least one child can end
    // the loop.
    do {
        rand = engine::Engine::Current().random().Range(0, t.childCount());
    } while (excluded(rand));
    t.GetChild(rand)->SetActive(true);
}

}  // namespace game

using game::ActivateRandomExcluding;

KERBSIDE_COMPONENT(ActivateRandomExcluding, "ActivateRandomExcluding") {
    type.Op("ActivateAnExcludingRandomObject",
            &ActivateRandomExcluding::ActivateAnExcludingRandomObject);
}
