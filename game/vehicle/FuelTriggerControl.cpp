/*
 * Turns the player's entry into a pump's trigger volume into a refill request. OnTriggerEnter
 * first gives the fuel controller this pump's objects, then raises OnTriggerWithPlayer, at once or
 * after a delay, and switches the object off. The listener added in Awake carries the request on
 * when the scene has bound none of its own.
 */
#include "game/vehicle/FuelTriggerControl.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/presentation/Fade.h"
#include "game/vehicle/FuelController.h"

namespace game {

void FuelTriggerControl::Awake() {
    FetchReferences();
    // Added only to an empty event; beside a scene binding that already asks for a refill, it
    // would ask twice.
    if (OnTriggerWithPlayer.Bindings().empty())
        OnTriggerWithPlayer.AddListener(
            [this] {
                // Covers a registry that was not ready when Awake ran.
                if (!FuelController) FetchReferences();
                if (game::FuelController* fuel = FuelController.Get())
                    fuel->AskToTrigger_FuelFilling();
            },
            this);
}

void FuelTriggerControl::FetchReferences() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
        FuelController = refs->FuelController;
    }
}

void FuelTriggerControl::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (!FuelController) FetchReferences();
    // Must come before the event is raised, because the refill request parks the vehicle using
    // BusParkPosition.
    if (game::FuelController* fuel = FuelController.Get()) {
        fuel->FuelFillingAnim = FuelFillingAnim;
        fuel->BusParkPosition = BusParkPos;
    }
    if (Fade* f = Fade::Instance()) f->TriggerFadeInOut();
    engine::SetActiveIfAlive(TriggerMesh, false);
    if (Delay)
        Invoke("RaiseTriggerWithPlayer", Delay_time);  // delayed calls outlive the switch-off below
    else
        RaiseTriggerWithPlayer();
    // Comes last and prevents a second entry during the same visit.
    gameObject()->SetActive(false);
}

void FuelTriggerControl::ReEnableTrigger() {
    gameObject()->SetActive(true);
    engine::SetActiveIfAlive(TriggerMesh, true);
}

}  // namespace game

using game::FuelTriggerControl;

// RaiseTriggerWithPlayer is registered under the same name that the delayed Invoke uses, so the
// two strings must stay equal.
KERBSIDE_COMPONENT(FuelTriggerControl, "FuelTriggerControl") {
    type.Field("TriggerMesh", &FuelTriggerControl::TriggerMesh)
        .Field("Delay", &FuelTriggerControl::Delay)
        .Field("Delay_time", &FuelTriggerControl::Delay_time)
        .Field("BusParkPos", &FuelTriggerControl::BusParkPos)
        .Field("FuelFillingAnim", &FuelTriggerControl::FuelFillingAnim)
        .Field("OnTriggerWithPlayer", &FuelTriggerControl::OnTriggerWithPlayer)
        .Op("ReEnableTrigger", &FuelTriggerControl::ReEnableTrigger)
        .Op("RaiseTriggerWithPlayer", &FuelTriggerControl::RaiseTriggerWithPlayer);
}
