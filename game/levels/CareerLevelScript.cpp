/*
 * Gives Career levels their settings from a LevelGenericSettings component, found on first need
 * and kept in a reference. The path reset and the stop placement work through that same reference
 * and do nothing while it is empty.
 */
#include "game/levels/CareerLevelScript.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/levels/LevelGenericSettings.h"
#include "game/passengers/StopController.h"

namespace game {

// A pure virtual destructor still needs this body, because every derived destructor calls it.
CareerLevelScript::~CareerLevelScript() = default;

const LevelSettings* CareerLevelScript::Settings() {
    if (!LevelGenericSettings) LevelGenericSettings = GetComponent<game::LevelGenericSettings>();
    if (game::LevelGenericSettings* s = LevelGenericSettings.Get()) return s;
    // Settings() can be asked for repeatedly, so the flag limits the error to one per script.
    if (!reportedMissing_) {
        reportedMissing_ = true;
        engine::Log::Error(TypeName() + " on '" + gameObject()->name +
                           "' needs a LevelGenericSettings component; the level does not run");
    }
    return nullptr;
}

void CareerLevelScript::ResetPathsAfterStart() {
    if (LevelGenericSettings) LevelGenericSettings->InvokeSetExtraPathsFalse(1.0f);
}

void CareerLevelScript::PlaceStops() {
    if (LevelGenericSettings) LevelGenericSettings->SetPickDropPositions(StopController.Get());
}

}  // namespace game

using game::CareerLevelScript;

KERBSIDE_COMPONENT(CareerLevelScript, "CareerLevelScript") {
    type.Base<game::LevelScript>().Field("LevelGenericSettings",
                                         &CareerLevelScript::LevelGenericSettings);
}
