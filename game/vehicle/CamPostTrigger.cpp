/*
 * Plays a slow-motion snapshot when the player's vehicle enters the trigger, then hands the game
 * back. OnTriggerEnter changes the vehicle's drag, the time scale, the map markers and the HUD,
 * then waits for the rig's completion event; CamSnapAnimComplete restores drag and controls and
 * eases time to its normal scale. The two halves share initDrag, snapDone_ and ease_, so the
 * second relies on what the first has stored.
 */
#include "game/vehicle/CamPostTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/StopController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/state/StaticVariables.h"

namespace game {

using SV = StaticVariables;

void CamPostTrigger::Start() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
        StopController = refs->StopController;
    }
    if (game::GameManager* gm = GameManager.Get()) CurrentBus = gm->CurrentVehicle;
}

void CamPostTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    // Start may have run before the game manager had a vehicle, so an empty reference is filled
    // here, before the body is searched for.
    if (!CurrentBus)
        if (game::GameManager* gm = GameManager.Get()) CurrentBus = gm->CurrentVehicle;
    if (auto* body = engine::FindInChildren<engine::Rigidbody>(CurrentBus)) {
        // Saved before the drag is overwritten, since CamSnapAnimComplete writes this value back.
        initDrag = body->drag;
        body->drag = 1;
    }
    // With the box off, a second pass cannot start the sequence again. If it did so during the
    // cut-scene, it would save the raised drag of 1 as initDrag and count the check point twice.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    EaseTimeScale(1, camSnap_timeScale);

    // The count goes up on entry, but the HUD is told to update its counter only in
    // CamSnapAnimComplete.
    SV::currentCheckPoints += 1;
    engine::SetActiveIfAlive(TriggerMesh, false);
    for (const ObjectRef& marker : NextMapInd) engine::SetActiveIfAlive(marker, true);
    if (game::StopController* stops = StopController.Get()) {
        if (Activate_PickMapInd) engine::SetActiveIfAlive(stops->PickUpTrigger, true);
        if (Activate_DropMapInd) engine::SetActiveIfAlive(stops->DropTrigger, true);
    }

    game::UIController* hud = UIController.Get();
    if (hud) hud->SetControls(false);
    engine::SetActiveIfAlive(CamSnapAnim, true);
    if (hud) engine::SetActiveIfAlive(hud->CamSnapPanel, true);
    auto* rig = engine::FindInChildren<AnimCamContoller>(CamSnapAnim);
    if (!rig) {
        // Without its cut-scene the post would leave the game in slow motion for good.
        engine::Log::Error("CamPostTrigger on '" + gameObject()->name +
                           "': CamSnapAnim has no cut-scene rig; the snapshot ends at once");
        // Called directly in place of the event: it gives back the drag and the controls changed
        // above, and its easing replaces the slow-down that has just begun.
        CamSnapAnimComplete();
        return;
    }
    snapDone_ = rig->OnAnimComplete.Connect([this] { CamSnapAnimComplete(); });
}

void CamPostTrigger::CamSnapAnimComplete() {
    snapDone_.Disconnect();  // the rig may be played again by another post
    if (auto* body = engine::FindInChildren<engine::Rigidbody>(CurrentBus)) body->drag = initDrag;
    EaseTimeScale(camSnap_timeScale, normal_timeScale);
    if (game::UIController* hud = UIController.Get()) {
        engine::SetActiveIfAlive(hud->CamSnapPanel, false);
        hud->SetControls(true);
        hud->UpdateCheckPointCounter();
        engine::SetActiveIfAlive(hud->CheckPointPickIndicatorPanel, true);
    }
}

// Real time, so the easing moves however slow the game is. A new easing
// replaces one still running, which would otherwise set its own scale last.
void CamPostTrigger::EaseTimeScale(float from, float to) {
    // With the default scales the slow-down runs from 1 to 0.3 and the return from 0.3 to 1, each
    // over one second.
    ease_.Cancel();
    ease_ = packages::Tween::Value(from, to, 1.0f,
                                   [this](float v) {
                                       currentTimeScale = v;
                                       engine::Time::SetTimeScale(v);
                                   })
                .SetOnce()
                .SetOwner(this);
}

}  // namespace game

using game::CamPostTrigger;

KERBSIDE_COMPONENT(CamPostTrigger, "CamPostTrigger") {
    type.Field("CamSnapAnim", &CamPostTrigger::CamSnapAnim)
        .Field("TriggerMesh", &CamPostTrigger::TriggerMesh)
        .Field("Activate_PickMapInd", &CamPostTrigger::Activate_PickMapInd)
        .Field("Activate_DropMapInd", &CamPostTrigger::Activate_DropMapInd)
        .Field("NextMapInd", &CamPostTrigger::NextMapInd)
        .Field("camSnap_timeScale", &CamPostTrigger::camSnap_timeScale)
        .Field("normal_timeScale", &CamPostTrigger::normal_timeScale)
        .Op("CamSnapAnimComplete", &CamPostTrigger::CamSnapAnimComplete);
}
