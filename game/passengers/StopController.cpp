/*
 * Carries a fare through pick-up, ride and drop as a chain of routines and callbacks.
 * Action_OnPickUp and Action_Drop both go through Park and then start a timed routine; each
 * routine ends by switching off its cut-scene object, and the matching completion method takes
 * over from there. The steps share RickshawPassengers and two counters: mutlipickPassengercounter
 * says whose turn it is at stops that take one passenger each, dropPoscounter which drop target is
 * next. In the open world the end of a drop also destroys the old fare and draws a new one.
 */
#include "game/passengers/StopController.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/ActivateInVehiclePassengers.h"
#include "game/passengers/LevelPassengerActivator.h"
#include "game/passengers/NeighbourOps.h"
#include "game/passengers/PassengerInstantiater.h"
#include "game/passengers/SeatControl.h"
#include "game/passengers/UniqueRandomList.h"
#include "game/presentation/Fade.h"
#include "game/presentation/behaviours/TriggerControl.h"
#include "game/state/Modes.h"
#include "game/state/StaticVariables.h"

namespace game {

using engine::GameObject;
using SV = StaticVariables;

bool StopController::OpenWorld() {
    return SV::ModeID == static_cast<int>(Modes::OpenWorld);
}

void StopController::Awake() {
    // Comes first because the open-world branch below reaches the level through GameManager.
    GetReferences();
    mutlipickPassengercounter = 0;
    dropPoscounter = 0;
    if (OpenWorld()) {
        GameObject* level = GameManager ? GameManager->CurrentLevel.Get() : nullptr;
        OpenWorldController = NeighbourOps::Find(level, "OpenWorldController", true);
        if (engine::Component* owc = OpenWorldController.Get()) {
            // The listeners hold a ref and ask it for the component each time the event is raised,
            // instead of keeping the bare pointer from this moment.
            engine::Ref<engine::Component> ref = owc;
            OnPickAnimCompleteEvent.AddListener(
                [ref] { NeighbourOps::Call(ref.Get(), "OnPickRoute"); }, owc);
            OnDropAnimCompleteEvent.AddListener(
                [ref] { NeighbourOps::Call(ref.Get(), "OnCompleteRoute"); }, owc);
        } else {
            engine::Log::Debug("StopController on '" + gameObject()->Path() +
                               "': no open-world controller on the level yet; routes not told");
        }
        RandomizeOpenWorldPassengers();
    }
    // The walking surface round the stop is built only once the scene has settled.
    Invoke("ActivateNavMeshBaker", 5.0f);
}

// Run again by methods that find GameManager unset, so a stop that woke before the
// ReferenceManager still gets its links on first use. With no ReferenceManager the links keep
// their former values.
void StopController::GetReferences() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
    }
    if (game::GameManager* gm = GameManager.Get()) CurrentVehicle = gm->CurrentVehicle;
}

// ---- parking -----------------------------------------------------------------

void StopController::Park(const ObjectRef& parkPoses, const ObjectRef& avoider,
                          const ObjectRef& cutScene) {
    if (!GameManager) GetReferences();
    // Traffic comes with its own system; until then there is nothing to clear.
    if (ReferenceManager* refs = ReferenceManagerInstance.Get())
        NeighbourOps::Call(refs->CreateAI.Get(), "OffVehicles");

    game::GameManager* gm = GameManager.Get();
    if (!gm) {
        engine::Log::Error("StopController on '" + gameObject()->Path() +
                           "': no orchestrator, so no vehicle to park");
        // Ends the parking only: the calling action still goes on to start its routine.
        return;
    }
    // Read afresh on each parking, so a vehicle changed since Awake is the one that gets parked
    // and later carries the passengers.
    CurrentVehicle = gm->CurrentVehicle;
    gm->StopVehicle();
    if (game::UIController* hud = UIController.Get()) hud->SetControls(false);

    GameObject* vehicle = CurrentVehicle.Get();
    GameObject* poses = parkPoses.Get();
    GameObject* pose = poses ? poses->transform().GetChild(SV::VehicleID) : nullptr;
    // Without a pose the vehicle stays where it stopped, and the avoider and cut scene are still
    // switched on.
    if (vehicle && pose) {
        vehicle->transform().SetPositionAndRotation(pose->transform().position(),
                                                    pose->transform().rotation());
    } else if (vehicle) {
        engine::Log::Error("StopController on '" + gameObject()->Path() +
                           "': no park pose for vehicle " + std::to_string(SV::VehicleID));
    }
    // It settles on its wheels; the held axes keep it on the pose.
    if (engine::Rigidbody* rb = gm->CurrentVehicle_RB.Get()) rb->SetIsKinematic(false);
    engine::SetActiveIfAlive(avoider, true);
    engine::SetActiveIfAlive(cutScene, true);
}

void StopController::ReEnableTrigger(const ObjectRef& trigger) {
    if (GameObject* t = trigger.Get())
        if (auto* control = t->GetComponent<TriggerControl>()) control->ReEnableTrigger();
}

// ---- pick-up -------------------------------------------------------------------

void StopController::Action_OnPickUp() {
    Park(PickParkPos, PickTrafficAvoider, Pick_Anim);
    if (OpenWorld()) {
        // These have to be set before GetOnVehicle starts: an AllPassengersSeated left true by the
        // last fare would end its wait at once. The total is the list's size, so empty entries
        // count as well.
        SV::totalPassengers = static_cast<int>(RickshawPassengers.size());
        SV::passengersSeated = 0;
        SV::AllPassengersSeated = false;
        // Each open-world fare takes its drop targets from the start of the list again.
        dropPoscounter = 0;
        NeighbourOps::SetInt(OpenWorldController.Get(), "currentRoute_Id", Route_Id);
        ReEnableTrigger(DropTrigger);
    }
    StartRoutine(GetOnVehicle());
}

// Calls the passengers three seconds apart, then waits for the seating. With two passengers the
// calls come at 1 s and 4 s, and the wait for the seats begins at 7 s.
engine::Routine StopController::GetOnVehicle() {
    co_await engine::Wait(1.0f);
    if (ExtraPickStops) {
        // Only one passenger boards per visit here. The counter moves on in
        // Action_OnPickUpAnimComplete, not in this routine, so the same index is still valid when
        // that passenger is taken aboard.
        const int i = mutlipickPassengercounter;
        if (i >= 0 && i < static_cast<int>(RickshawPassengers.size()) && RickshawPassengers[i])
            RickshawPassengers[static_cast<size_t>(i)]->TriggerGetIn();
        else
            engine::Log::Error("StopController on '" + gameObject()->Path() + "': no passenger " +
                               std::to_string(i) + " for this pick-up");
    } else {
        // An empty entry calls nobody but still takes its three seconds.
        for (size_t i = 0; i < RickshawPassengers.size(); ++i) {
            if (AINavMove* p = RickshawPassengers[i].Get()) p->TriggerGetIn();
            co_await engine::Wait(3.0f);
        }
    }
    // Nothing in this routine sets the flag and there is no time limit; until it turns true the
    // routine stays here, unless Action_Drop stops it.
    co_await engine::WaitUntil([] { return SV::AllPassengersSeated; });
    co_await engine::Wait(1.5f);
    if (Fade* fade = Fade::Instance()) fade->TriggerFadeInOut();
    co_await engine::Wait(0.25f);
    // The avoider goes before the cut scene, since the cut scene's completion hands the vehicle
    // back to the player.
    engine::SetActiveIfAlive(PickTrafficAvoider, false);
    // Its completion event (bound to Action_OnPickUpAnimComplete) ends the pick-up.
    engine::SetActiveIfAlive(Pick_Anim, false);
}

// Asks the level first, then this stop's DropTargets. If the level names two targets, index 1 is
// the level's and index 2 is DropTargets[2]. An index inside the level's list is final: an empty
// entry there gives null without trying the stop's own list.
GameObject* StopController::LevelDropTarget(int index) {
    if (!GameManager) GetReferences();
    GameObject* level = GameManager ? GameManager->CurrentLevel.Get() : nullptr;
    // Looked up on every call, so the answer follows the level that is current now.
    LevelPassengerActivator =
        level ? level->GetComponentInChildren<game::LevelPassengerActivator>(true) : nullptr;
    if (game::LevelPassengerActivator* lpa = LevelPassengerActivator.Get())
        if (index >= 0 && index < static_cast<int>(lpa->P_DropTargetPos.size()))
            return lpa->P_DropTargetPos[static_cast<size_t>(index)].Get();
    // A level that names no drop target uses the drop stop's own.
    if (index >= 0 && index < static_cast<int>(DropTargets.size()))
        return DropTargets[static_cast<size_t>(index)].Get();
    engine::Log::Warning("StopController on '" + gameObject()->Path() + "': no drop target " +
                         std::to_string(index) + "; the passenger gets down where it is left");
    return nullptr;
}

void StopController::BoardForTheRide(AINavMove& p, GameObject* vehicle, GameObject* dropTarget) {
    // Stopped before anything is handed over, so no routine the passenger began at the stop runs
    // on into the ride.
    p.StopAllRoutines();
    p.SetGetDownTargetPos(dropTarget);
    p.SetTargetParent(vehicle);
    p.SetGetDownInitPosParent(vehicle);
    if (vehicle) p.transform().SetParent(vehicle, true);
}

// Gives the vehicle back, then ties the passengers to it and hands out their drop targets. With
// ExtraPickStops it serves one passenger per call and leaves DropTrigger as it is; otherwise it
// takes the whole list and arms DropTrigger.
void StopController::Action_OnPickUpAnimComplete() {
    if (!GameManager) GetReferences();
    if (game::GameManager* gm = GameManager.Get()) gm->ResumeVehicle();
    GameObject* vehicle = CurrentVehicle.Get();
    if (ExtraPickStops) {
        const int i = mutlipickPassengercounter;
        if (i >= 0 && i < static_cast<int>(RickshawPassengers.size()))
            if (AINavMove* p = RickshawPassengers[static_cast<size_t>(i)].Get())
                BoardForTheRide(*p, vehicle, LevelDropTarget(dropPoscounter));
        // Both counters advance even when the entry was empty, so the next stop moves on to the
        // next passenger. From zero, the third visit serves passenger 2 with drop target 2.
        ++dropPoscounter;
        ++mutlipickPassengercounter;
    } else {
        for (auto& ref : RickshawPassengers) {
            AINavMove* p = ref.Get();
            // An empty entry uses up no drop target: in a list of passenger, gap, passenger, the
            // second passenger gets target 1, not 2.
            if (!p) continue;
            GameObject* drop = nullptr;
            if (OpenWorld()) {
                // The open world uses only the stop's own list and does not ask the level; a
                // passenger beyond its end is given no target.
                if (dropPoscounter < static_cast<int>(DropTargets.size()))
                    drop = DropTargets[static_cast<size_t>(dropPoscounter)].Get();
            } else {
                drop = LevelDropTarget(dropPoscounter);
            }
            BoardForTheRide(*p, vehicle, drop);
            ++dropPoscounter;
        }
        engine::SetActiveIfAlive(DropTrigger, true);
    }
    // Raised last, so listeners find the passengers already aboard and the counters moved on.
    OnPickAnimCompleteEvent.Invoke();
}

// ---- drop ------------------------------------------------------------------------

void StopController::Action_Drop() {
    Park(DropParkPos, DropTrafficAvoider, Drop_Anim);
    if (ReferenceManager* refs = ReferenceManagerInstance.Get())
        if (game::Timer* timer = refs->Timer.Get()) timer->ActivateTimer = false;
    // A pick-up routine still running ends here.
    StopAllRoutines();
    // Must follow StopAllRoutines, which would otherwise end this new routine as well.
    StartRoutine(DropPassengers());
}

// The reversal is made in the list itself and stays after the routine ends. For passengers A, B, C
// the calls go to C at 1 s, B at 4 s and A at 7 s; the fade starts at 15.5 s and the cut scene
// goes off at 16 s.
engine::Routine StopController::DropPassengers() {
    // The last passenger to board is the first to get down.
    std::reverse(RickshawPassengers.begin(), RickshawPassengers.end());
    co_await engine::Wait(1.0f);
    for (size_t i = 0; i < RickshawPassengers.size(); ++i) {
        if (AINavMove* p = RickshawPassengers[i].Get()) p->TriggerGetOut();
        co_await engine::Wait(3.0f);
    }
    co_await engine::Wait(5.5f);
    if (Fade* fade = Fade::Instance()) fade->TriggerFadeInOut();
    co_await engine::Wait(0.5f);
    TriggerGetOutAnimEnd();
}

void StopController::TriggerGetOutAnimEnd() {
    engine::SetActiveIfAlive(DropTrafficAvoider, false);
    // Its completion event (bound to Action_OnDropAnimComplete) ends the drop.
    engine::SetActiveIfAlive(Drop_Anim, false);
}

void StopController::Action_OnDropAnimComplete() {
    // Raised before the open-world clean-up, so listeners still find the old fare and its layouts
    // in place.
    OnDropAnimCompleteEvent.Invoke();
    if (auto* onBoard = engine::FindInChildren<ActivateInVehiclePassengers>(CurrentVehicle))
        onBoard->Reverse_LookDirection();
    if (OpenWorld()) {
        // The new fare is set up before the vehicle is released. Outside the open world this
        // method neither replaces the fare nor resumes the vehicle.
        ReRandomizePickUp();
        if (!GameManager) GetReferences();
        if (game::GameManager* gm = GameManager.Get()) gm->ResumeVehicle();
    }
}

// ---- passengers ------------------------------------------------------------------

void StopController::ActivateRikshawPassengers() {
    for (auto& p : RickshawPassengers)
        if (AINavMove* a = p.Get()) a->gameObject()->SetActive(true);
}

// The upper bound of Range is excluded, so each index of the list can be drawn; an empty list
// returns first because there would be nothing to draw. If the drawn passenger has no animator, or
// no waver controller is set, the index changes but nobody waves.
void StopController::Set_A_random_Waver() {
    if (RickshawPassengers.empty()) return;
    rand_waverIndex =
        engine::Engine::Current().random().Range(0, static_cast<int>(RickshawPassengers.size()));
    AINavMove* waver = RickshawPassengers[static_cast<size_t>(rand_waverIndex)].Get();
    engine::Animator* animator = waver ? waver->animator.Get() : nullptr;
    if (animator && Waver_AnimatorController) animator->SetController(Waver_AnimatorController);
}

// Awake schedules this by its name as a string, so a rename has to reach that call and the
// registration below.
void StopController::ActivateNavMeshBaker() {
    engine::SetActiveIfAlive(PickUpNavMeshBaker, true);
}

// Adds to uniqueRandomList without emptying it, so the caller clears it when it wants a new set.
// MyNumber keeps the last number drawn, even a rejected one.
void StopController::GenerateUniqueRandomList(int upperIndexLimit, int listSize) {
    UniqueRandomList::Fill(uniqueRandomList, MyNumber, upperIndexLimit, listSize, "StopController");
}

void StopController::RandomizeOpenWorldPassengers() {
    if (GameObject* prefab = TargetsPrefab.Get())
        TargetsParent = engine::Instantiate(*prefab, TargetsPrefabParent.Get());
    // The upper bound is excluded: a fare is one or two passengers.
    const int n = engine::Engine::Current().random().Range(1, 3);
    totalPasToInstantiate = n;
    P_Indexes.assign(static_cast<size_t>(n), 0);
    activateProp.assign(static_cast<size_t>(n), false);
    // Numbers left here would count towards the size asked for, and the last fare's kinds would
    // come first again.
    uniqueRandomList.clear();
    // Kinds run from 0 to 7 and do not repeat within a fare: for two passengers, draws of 5, 5 and
    // 3 give P_Indexes 5, 3.
    GenerateUniqueRandomList(8, n);
    for (size_t i = 0; i < static_cast<size_t>(n) && i < uniqueRandomList.size(); ++i) {
        P_Indexes[i] = uniqueRandomList[i];
        activateProp[i] = true;
    }
    if (game::PassengerInstantiater* spawner = PassengerInstantiater.Get())
        spawner->InstantiateOpenWorldFare(n, P_Indexes, true, activateProp);
    else
        engine::Log::Error("StopController on '" + gameObject()->Path() +
                           "': no PassengerInstantiater to make the fare");
    // Draws from RickshawPassengers, which is emptied before each replacement fare, so it comes
    // after the spawner's turn; if the list is empty it changes nothing.
    Set_A_random_Waver();
}

// The old fare has to go first. Randomizing overwrites TargetsParent, which would lose the old
// layouts, and clearing afterwards would destroy the new ones.
void StopController::ReRandomizePickUp() {
    KillOldPassengers_OpenWorld();
    RandomizeOpenWorldPassengers();
    ReEnableTrigger(PickUpTrigger);
    NeighbourOps::Call(NeighbourOps::Find(gameObject(), "OpenWorldStopTrigger", false),
                       "DisableThePickUp");
}

void StopController::KillOldPassengers_OpenWorld() {
    // Layouts are removed only when there is a prefab to make new ones from; without it
    // TargetsParent stays for the next fare. Parts still under the layouts go with them, so only
    // those moved elsewhere are destroyed one by one, and that must be done while the layouts can
    // still be searched.
    if (GameObject* layouts = TargetsParent.Get(); layouts && TargetsPrefab) {
        // Door points and the get-down point went to ride in the vehicle at
        // the pick-up; they go with the fare they belong to.
        for (SeatControl* seats : layouts->GetComponentsInChildren<SeatControl>(true))
            for (GameObject* part : {seats->frontSeatsTarget.Get(), seats->rearSeatsTarget.Get(),
                                     seats->initGetDownPos.Get()})
                if (part && !part->transform().IsChildOf(*layouts)) engine::Destroy(part);
        engine::Destroy(layouts);
    }
    for (auto& ref : RickshawPassengers) {
        AINavMove* p = ref.Get();
        if (!p) continue;
        // The get-down target is destroyed in its own right, not left to go with the passenger.
        if (GameObject* t = p->GetDownTarget.Get()) engine::Destroy(t);
        engine::Destroy(p->gameObject());
    }
    // Action_OnPickUp takes its passenger total from this list's size, so entries of the old fare
    // must not remain.
    RickshawPassengers.clear();
}

}  // namespace game

using game::StopController;

// Fields and ops are known to the data by these strings, which must stay as they are for existing
// data to match. Run-time state such as the counters, P_Indexes and uniqueRandomList is left out
// on purpose of loading: Awake and the randomizing set it.
KERBSIDE_COMPONENT(StopController, "StopController") {
    type.Field("PassengerInstantiater", &StopController::PassengerInstantiater)
        .Field("Route_Id", &StopController::Route_Id)
        .Field("TargetsPrefab", &StopController::TargetsPrefab)
        .Field("TargetsPrefabParent", &StopController::TargetsPrefabParent)
        .Field("DropTargets", &StopController::DropTargets)
        .Field("ExtraPickStops", &StopController::ExtraPickStops)
        .Field("PickUpNavMeshBaker", &StopController::PickUpNavMeshBaker)
        .Field("Waver_AnimatorController", &StopController::Waver_AnimatorController)
        .Field("TargetsParent", &StopController::TargetsParent)
        .Field("TransformPrefab", &StopController::TransformPrefab)
        .Field("RickshawPassengers", &StopController::RickshawPassengers)
        .Field("PickUpStop", &StopController::PickUpStop)
        .Field("PickUpTrigger", &StopController::PickUpTrigger)
        .Field("PickTrafficAvoider", &StopController::PickTrafficAvoider)
        .Field("PickParkPos", &StopController::PickParkPos)
        .Field("Pick_Anim", &StopController::Pick_Anim)
        .Field("OnPickAnimCompleteEvent", &StopController::OnPickAnimCompleteEvent)
        .Field("DropStop", &StopController::DropStop)
        .Field("DropTrigger", &StopController::DropTrigger)
        .Field("DropTrafficAvoider", &StopController::DropTrafficAvoider)
        .Field("DropParkPos", &StopController::DropParkPos)
        .Field("Drop_Anim", &StopController::Drop_Anim)
        .Field("OnDropAnimCompleteEvent", &StopController::OnDropAnimCompleteEvent)
        .Op("GetReferences", &StopController::GetReferences)
        .Op("Action_OnPickUp", &StopController::Action_OnPickUp)
        .Op("Action_OnPickUpAnimComplete", &StopController::Action_OnPickUpAnimComplete)
        .Op("Action_Drop", &StopController::Action_Drop)
        .Op("TriggerGetOutAnimEnd", &StopController::TriggerGetOutAnimEnd)
        .Op("Action_OnDropAnimComplete", &StopController::Action_OnDropAnimComplete)
        .Op("ActivateRikshawPassengers", &StopController::ActivateRikshawPassengers)
        .Op("Set_A_random_Waver", &StopController::Set_A_random_Waver)
        .Op("ActivateNavMeshBaker", &StopController::ActivateNavMeshBaker)
        .Op("RandomizeOpenWorldPassengers", &StopController::RandomizeOpenWorldPassengers)
        .Op("ReRandomizePickUp", &StopController::ReRandomizePickUp)
        .Op("KillOldPassengers_OpenWorld", &StopController::KillOldPassengers_OpenWorld);
}
