/*
 * Works a boom from a count of the colliders inside its volume, and holds the player once for an
 * inspection when set up for it. The player's first entry then starts Inspection, which stops the
 * vehicle and switches the cut-scene on; the rig's completion event leads through
 * OnInspectAnimComplete to InspectionOver, which gives control back and opens the boom. Only the
 * inspectDone_ connection or the bound operation joins the two routines. Awake collects the
 * managers they use, and a manager that is absent just has its steps skipped.
 */
#include "game/vehicle/BarrierTrigger.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/StopController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/presentation/Fade.h"
#include "game/state/StaticVariables.h"
#include "packages/movers/WaypointMover.h"

namespace game {

using engine::GameObject;
using SV = StaticVariables;

void BarrierTrigger::Awake() {
    once = false;
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
        StopController = refs->StopController;
    }
    if (game::GameManager* gm = GameManager.Get()) CurrentVehicle = gm->CurrentVehicle;
    // The boom's animator sits on the barrier this volume belongs to.
    barrierAnimator = GetComponent<engine::Animator>();
    // The first animator found wins: this object's own, then one on its parents, then one on its
    // children.
    if (!barrierAnimator) barrierAnimator = gameObject()->GetComponentInParent<engine::Animator>();
    if (!barrierAnimator)
        barrierAnimator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    if (!barrierAnimator)
        engine::Log::Error("BarrierTrigger on '" + gameObject()->name +
                           "': no barrier animator to open and close");
    TotalVehiclesInTrigger = 0;
}

bool BarrierTrigger::IsVehicle(const GameObject& o) {
    return o.CompareTag("Player") || o.CompareTag("Vehicle");
}

void BarrierTrigger::OnTriggerEnter(engine::Collider& other) {
    // Counted before the tag is looked at, because OnTriggerExit also lowers the count for
    // anything that leaves; counting vehicles only on one side would unbalance the two.
    TotalVehiclesInTrigger += 1;
    GameObject& o = *other.gameObject();
    if (o.CompareTag("Player")) {
        if (HasBarrierAheadInd) {
            engine::SetActiveIfAlive(BarrierAheadTrigger, false);
            if (game::UIController* hud = UIController.Get())
                engine::SetActiveIfAlive(hud->CheckPointAheadInd, false);
        }
        // InspectionOver clears InspectBarrier, so later entries by the player take this plain
        // branch.
        if (!InspectBarrier) {
            TriggerBarrierOpen();
        } else if (!once) {
            // The boom stays down until the inspection is over.
            once = true;
            SV::currentCheckPoints += 1;
            if (Fade* f = Fade::Instance()) f->TriggerFadeInOut();
            StartRoutine(Inspection());
        }
    } else if (o.CompareTag("Vehicle")) {
        TriggerBarrierOpen();
    }
}

void BarrierTrigger::OnTriggerExit(engine::Collider& other) {
    // The count before this exit is tested, so 1 means the volume is now empty. With a car and
    // some untagged object inside, the car leaving finds 2 and the boom stays up; the object
    // leaving next finds 1 but is no vehicle, so no close is triggered.
    int before = TotalVehiclesInTrigger;
    TotalVehiclesInTrigger -= 1;
    if (before == 1 && IsVehicle(*other.gameObject())) TriggerBarrierClose();
}

// Run before either flag is set, so that Open and Close are not left true together when the boom
// reverses.
void BarrierTrigger::ResetAnimatorBools() {
    if (engine::Animator* anim = barrierAnimator.Get()) {
        anim->SetBool("Open", false);
        anim->SetBool("Close", false);
    }
}

void BarrierTrigger::TriggerBarrierOpen() {
    ResetAnimatorBools();
    if (engine::Animator* anim = barrierAnimator.Get()) anim->SetBool("Open", true);
}

void BarrierTrigger::TriggerBarrierClose() {
    ResetAnimatorBools();
    if (engine::Animator* anim = barrierAnimator.Get()) anim->SetBool("Close", true);
}

// Must run before the inspector starts walking, since InspectionOver puts back whatever rotation
// is kept here.
void BarrierTrigger::SetInitialRotation_Inpector_2() {
    if (GameObject* inspector = Inspector_2.Get())
        initialRotation_2 = inspector->transform().rotation();
}

engine::Routine BarrierTrigger::Inspection() {
    game::GameManager* gm = GameManager.Get();
    // A barrier the city made before the vehicle existed finds it now.
    if (gm && !CurrentVehicle) CurrentVehicle = gm->CurrentVehicle;
    if (gm) gm->StopVehicle();
    if (game::UIController* hud = UIController.Get()) hud->SetControls(false);
    // Connected before InspectAnim is switched on at the end of this routine, so the cut-scene
    // cannot finish before there is a listener.
    if (auto* rig = engine::FindInChildren<AnimCamContoller>(InspectAnim))
        inspectDone_ = rig->OnAnimComplete.Connect([this] { OnInspectAnimComplete(); });
    else
        engine::Log::Error("BarrierTrigger on '" + gameObject()->name +
                           "': InspectAnim has no cut-scene rig; the inspection never ends");
    SetInitialRotation_Inpector_2();
    // OnTriggerEnter has just triggered the fade; the scene changes below, the vehicle's jump
    // included, come a quarter second later.
    co_await engine::Wait(0.25f);

    if (auto* walk = engine::FindInChildren<packages::WaypointMover>(Inspector_2))
        walk->SetEnabled(true);
    engine::SetActiveIfAlive(TriggerMesh, false);
    for (const ObjectRef& marker : NextMapInd) engine::SetActiveIfAlive(marker, true);
    if (game::StopController* stops = StopController.Get()) {
        if (Activate_PickMapInd) engine::SetActiveIfAlive(stops->PickUpTrigger, true);
        if (Activate_DropMapInd) engine::SetActiveIfAlive(stops->DropTrigger, true);
    }
    GameObject* poses = VehicleParkPosition.Get();
    GameObject* vehicle = CurrentVehicle.Get();
    // VehicleID serves as a child index: 2 takes the pose of the third child. An ID outside the
    // children, or a missing vehicle or pose parent, leaves the vehicle where it stopped, and the
    // cut-scene still starts.
    if (poses && vehicle && SV::VehicleID >= 0 && SV::VehicleID < poses->transform().childCount()) {
        engine::Transform& pose = poses->transform().GetChild(SV::VehicleID)->transform();
        vehicle->transform().SetPositionAndRotation(pose.position(), pose.rotation());
    }
    engine::SetActiveIfAlive(InspectAnim, true);
}

void BarrierTrigger::OnInspectAnimComplete() {
    // Dropping the connection first means a later completion of the same rig does not start
    // InspectionOver again.
    inspectDone_.Disconnect();
    StartRoutine(InspectionOver());
}

engine::Routine BarrierTrigger::InspectionOver() {
    co_await engine::Wait(0.25f);
    if (game::GameManager* gm = GameManager.Get()) gm->ResumeVehicle();
    if (game::UIController* hud = UIController.Get()) {
        hud->SetControls(true);
        // The count itself was already raised in OnTriggerEnter, when the player drove in.
        hud->UpdateCheckPointCounter();
        engine::SetActiveIfAlive(hud->CheckPointPickIndicatorPanel, true);
    }
    if (GameObject* inspector = Inspector_2.Get())
        inspector->transform().SetRotation(initialRotation_2);
    // Listeners run while InspectBarrier is still true and before the boom opens.
    OnInspectionComplete.Invoke();
    // Cleared before the wait, so a player who enters again during it opens the boom at once.
    InspectBarrier = false;
    co_await engine::Wait(BarrierOpenWait);
    TriggerBarrierOpen();
}

}  // namespace game

using game::BarrierTrigger;

KERBSIDE_COMPONENT(BarrierTrigger, "BarrierTrigger") {
    type.Field("HasBarrierAheadInd", &BarrierTrigger::HasBarrierAheadInd)
        .Field("BarrierAheadTrigger", &BarrierTrigger::BarrierAheadTrigger)
        .Field("InspectBarrier", &BarrierTrigger::InspectBarrier)
        .Field("BarrierOpenWait", &BarrierTrigger::BarrierOpenWait)
        .Field("InspectAnim", &BarrierTrigger::InspectAnim)
        .Field("Inspector_2", &BarrierTrigger::Inspector_2)
        .Field("TriggerMesh", &BarrierTrigger::TriggerMesh)
        .Field("Activate_PickMapInd", &BarrierTrigger::Activate_PickMapInd)
        .Field("Activate_DropMapInd", &BarrierTrigger::Activate_DropMapInd)
        .Field("NextMapInd", &BarrierTrigger::NextMapInd)
        .Field("VehicleParkPosition", &BarrierTrigger::VehicleParkPosition)
        .Field("OnInspectionComplete", &BarrierTrigger::OnInspectionComplete)
        .Op("TriggerBarrierOpen", &BarrierTrigger::TriggerBarrierOpen)
        .Op("TriggerBarrierClose", &BarrierTrigger::TriggerBarrierClose)
        .Op("ResetAnimatorBools", &BarrierTrigger::ResetAnimatorBools)
        .Op("OnInspectAnimComplete", &BarrierTrigger::OnInspectAnimComplete)
        .Op("SetInitialRotation_Inpector_2", &BarrierTrigger::SetInitialRotation_Inpector_2);
}
