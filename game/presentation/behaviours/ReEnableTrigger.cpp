/*
 * Reacts to the player's collider leaving the trigger volume; other colliders are ignored.
 */
#include "game/presentation/behaviours/ReEnableTrigger.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void ReEnableTrigger::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    OnTriggerExitCustom.Invoke();
    // Comes after the event, so listeners are called before this object is deactivated.
    gameObject()->SetActive(false);
}

}  // namespace game

using game::ReEnableTrigger;

KERBSIDE_COMPONENT(ReEnableTrigger, "ReEnableTrigger") {
    type.Field("OnTriggerExitCustom", &ReEnableTrigger::OnTriggerExitCustom);
}
