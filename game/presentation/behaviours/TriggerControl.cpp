/*
 * Runs a one-shot trigger: the player's entry disarms it, hides its mesh and leads to FireEvent,
 * directly or through a delayed call. ReEnableTrigger turns the collider and mesh back on. A
 * subclass can drop the fade by overriding Fades.
 */
#include "game/presentation/behaviours/TriggerControl.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/presentation/Fade.h"

namespace game {

void TriggerControl::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    // Disarmed first, so a re-entry during the delay does not start the sequence again.
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    if (Fades())
        if (Fade* f = Fade::Instance()) f->TriggerFadeInOut();
    if (auto* mesh = TriggerMesh.Get()) mesh->SetActive(false);
    // The delayed call goes by name and relies on FireEvent being registered below.
    if (Delay)
        Invoke("FireEvent", Delay_time);
    else
        FireEvent();
}

void TriggerControl::ReEnableTrigger() {
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(true);
    if (auto* mesh = TriggerMesh.Get()) mesh->SetActive(true);
}

}  // namespace game

using game::TriggerControl;

KERBSIDE_COMPONENT(TriggerControl, "TriggerControl") {
    type.Field("TriggerMesh", &TriggerControl::TriggerMesh)
        .Field("Delay", &TriggerControl::Delay)
        .Field("Delay_time", &TriggerControl::Delay_time)
        .Field("OnTriggerWithPlayer", &TriggerControl::OnTriggerWithPlayer)
        .Op("ReEnableTrigger", &TriggerControl::ReEnableTrigger)
        .Op("FireEvent", &TriggerControl::FireEvent);
}
