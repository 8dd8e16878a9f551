/*
 * Switches a HUD marker as the player's collider enters or leaves; both callbacks share Show and
 * differ only in the flag.
 */
#include "game/presentation/behaviours/TriggerEnterGeneric.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"

namespace game {

void TriggerEnterGeneric::Show(engine::Collider& other, bool on) {
    if (!other.gameObject()->CompareTag("Player")) return;
    ReferenceManager* refs = ReferenceManager::Instance();
    // The manager, HUD or marker may be missing, and then nothing changes.
    UIController* hud = refs ? refs->UIController.Get() : nullptr;
    if (hud && hud->CheckPointAheadInd) hud->CheckPointAheadInd->SetActive(on);
}

}  // namespace game

KERBSIDE_COMPONENT(game::TriggerEnterGeneric, "TriggerEnterGeneric") {}
