/*
 * Finds a barrier by its scene path at Awake and sets the flags and objects that make it an
 * inspection barrier, changing the scene's own barrier in place.
 */
#include "game/levels/CheckpostInspection.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/vehicle/BarrierTrigger.h"

namespace game {

void CheckpostInspection::Awake() {
    engine::GameObject* barrier = engine::GameObject::Find(Barrier);
    // A path that finds nothing and an object without a BarrierTrigger both end in the same error,
    // with nothing changed.
    auto* trigger = barrier ? barrier->GetComponent<BarrierTrigger>() : nullptr;
    if (!trigger) {
        engine::Log::Error("CheckpostInspection on '" + gameObject()->Path() + "': '" + Barrier +
                           "' is no barrier of this scene; the level has no inspection");
        return;
    }
    trigger->InspectBarrier = true;
    trigger->HasBarrierAheadInd = true;
    engine::SetActiveIfAlive(trigger->TriggerMesh, true);
    engine::SetActiveIfAlive(trigger->BarrierAheadTrigger, true);
}

}  // namespace game

using game::CheckpostInspection;

KERBSIDE_COMPONENT(CheckpostInspection, "CheckpostInspection") {
    type.Field("Barrier", &CheckpostInspection::Barrier);
}
