/*
 * Runs a towing job as a one-way sequence driven by events. At creation the towed body is parented
 * to the player's vehicle with its joint lined up, and listeners are attached to the tow trigger
 * and both cut-scenes. The trigger starts the hook-up cut-scene, whose end starts a routine that
 * frees the towed body, brings the vehicle back and opens the way to the garage. The model index
 * drawn there is kept, so the repaired model shown at the finish matches the one that was towed.
 * AllowTireRotation marks the towing phase and gates the wheel updates.
 */
#include "game/levels/VehicleTowLevel.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/StopController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/presentation/Fade.h"
#include "game/presentation/behaviours/ActivateRandomExcluding.h"
#include "game/presentation/behaviours/TriggerControl.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/FuelController.h"
#include "game/vehicle/VehicleComponents.h"
#include "packages/vehicle/VehicleController.h"

namespace game {

using engine::GameObject;

namespace {

// Without a Fade instance the fade is skipped and the sequence carries on.
void FadeScreen(float seconds) {
    if (Fade* f = Fade::Instance()) f->TriggerFadeInOut(seconds);
}

void FadeScreen() {
    if (Fade* f = Fade::Instance()) f->TriggerFadeInOut();
}

// Gives null for a dead parent or an index out of range, so an undrawn index of -1 simply finds no
// child.
GameObject* ChildAt(const engine::Ref<GameObject>& parent, int index) {
    GameObject* p = parent.Get();
    if (!p || index < 0 || index >= p->transform().childCount()) return nullptr;
    return p->transform().GetChild(index);
}

}  // namespace

VehicleTowLevel::~VehicleTowLevel() = default;

void VehicleTowLevel::OnCreated() {
    game::GameManager* gm = GameManager.Get();
    // These references come first because Hitch reads TowedVehicle.
    TowedVehicle = gm->TowedVehicle;
    TowedVehicleMeshParent = gm->TowedVehicleMeshParent;
    MechGarage_Interior = gm->MechGarage_Interior;
    MechGarage_Door = gm->MechGarage_Door;
    VehicleController = engine::FindInChildren<packages::VehicleController>(CurrentVehicle);
    Hitch();
    WireTheSequence();
    // The garage stands open for the towed vehicle.
    engine::SetActiveIfAlive(MechGarage_Interior, true);
    engine::SetActiveIfAlive(MechGarage_Door, false);
}

// The towed body rides on the player's vehicle, hidden, until the hook-up:
// its front hitch point on the vehicle's tow point.
void VehicleTowLevel::Hitch() {
    GameObject* towed = TowedVehicle.Get();
    GameObject* vehicle = CurrentVehicle.Get();
    if (!towed || !vehicle) return;
    auto* parts = engine::FindInChildren<VehicleComponents>(CurrentVehicle);
    auto* joint = towed->GetComponent<engine::ConfigurableJoint>();
    // Both the tow measurements and the joint are needed; without either the body is left
    // unparented and its joint unchanged.
    if (!parts || !joint) return;
    towed->transform().SetParent(vehicle, false);
    // The joint ties the towed body to the player's rigid body, so it still links the two after
    // the parenting is undone.
    joint->connectedBody = GameManager->CurrentVehicle_RB;
    joint->connectedAnchor = {joint->connectedAnchor.x, joint->connectedAnchor.y,
                              parts->TowAnchor_Z};
    // The hitch on the towed body stands at the tow height, at its own front.
    joint->anchor = {joint->anchor.x, parts->TowAnchor_Y, joint->anchor.z};
    towed->transform().SetLocalRotation(engine::Quaternion::Identity());
    // With no rotation and unit scale, this difference puts the two anchors on the same spot. For
    // a tow point at z = -5 and a hitch 2 ahead of the body's origin, the body goes to z = -7, and
    // -7 + 2 is -5 again.
    towed->transform().SetLocalPosition(joint->connectedAnchor - joint->anchor);
}

// The tow trigger and the ends of both cut-scenes, wired here rather than in
// each level's data, so no tow level can miss one.
void VehicleTowLevel::WireTheSequence() {
    // Each listener is attached only if its component is found; a missing one leaves that step
    // without its automatic start.
    if (auto* trigger = engine::FindInChildren<TriggerControl>(TowTrigger))
        trigger->OnTriggerWithPlayer.AddListener([this] { OnTrigger_VehicleTow(); }, this);
    if (auto* hookUp = engine::FindInChildren<AnimCamContoller>(VehicleTowAnim))
        hookUp->OnAnimComplete.AddListener([this] { OnVehicleTowComplete(); }, this);
    if (auto* repair = engine::FindInChildren<AnimCamContoller>(VehicleTuneAnim))
        repair->OnAnimComplete.AddListener([this] { OnCompleteAnimFinish(); }, this);
}

void VehicleTowLevel::OnStarted() {
    // Nobody boards: the stops stay away, and the vehicle cannot be reset in tow.
    if (game::StopController* stops = StopController.Get()) {
        engine::SetActiveIfAlive(stops->PickUpStop, false);
        engine::SetActiveIfAlive(stops->DropStop, false);
    }
    if (game::UIController* hud = UIController.Get())
        engine::SetActiveIfAlive(hud->ResetButton, false);
}

void VehicleTowLevel::OnTrigger_VehicleTow() {
    // The hook-up happens once, and only while the level runs. The flag is set before anything
    // else, so entering the trigger again does nothing.
    if (!running() || hookedUp_) return;
    hookedUp_ = true;
    game::GameManager* gm = GameManager.Get();
    gm->StopVehicle();
    if (game::UIController* hud = UIController.Get()) hud->SetControls(false);
    // The vehicle is stopped and moved to the hitched spot for its model before it is hidden, so
    // it reappears there after the cut-scene.
    gm->SetVehiclePosition(ChildAt(VehiclePositionsParent, StaticVariables::VehicleID));
    engine::SetActiveIfAlive(CurrentVehicle, false);
    engine::SetActiveIfAlive(VehicleTowAnim, true);
}

// Does nothing before the hook-up has taken place, so a stray call cannot start the tow early.
void VehicleTowLevel::OnVehicleTowComplete() {
    if (!hookedUp_ || towing()) return;
    FadeScreen(1.5f);
    StartRoutine(VehicleTowComplete());
}

// Spreads the swap over short waits, with the vehicle hidden until the towed body is detached. The
// top speed becomes half plus SpeedFactor: with a factor of 10, a vehicle that reached 80 is held
// to 50. That is slower only for top speeds above 20; at 20 it stays the same.
engine::Routine VehicleTowLevel::VehicleTowComplete() {
    game::GameManager* gm = GameManager.Get();
    // 1. the drawn model, on the towed body, which leaves the vehicle
    currentTowVehicleIndex = RandomEx ? RandomEx->rand : -1;
    // If no model was drawn, AllAITires keeps its contents and the tow goes on without switching a
    // model on.
    if (GameObject* model = ChildAt(TowedVehicleMeshParent, currentTowVehicleIndex)) {
        model->SetActive(true);
        if (auto* parts = model->GetComponent<VehicleComponents>()) AllAITires = parts->AllAITires;
    }
    // Detached while keeping its world pose, so the body stays at the hitch. As a child it would
    // go on inheriting the vehicle's transform instead of being pulled through the joint.
    if (GameObject* towed = TowedVehicle.Get()) towed->transform().SetParent(nullptr, true);
    co_await engine::Wait(0.3f);
    // 2. the player's vehicle back
    engine::SetActiveIfAlive(CurrentVehicle, true);
    co_await engine::Wait(0.02f);
    // 3. the broken-down vehicle is the towed one now
    engine::SetActiveIfAlive(FaultedVehicle, false);
    // Switched on only after the vehicle it is joined to is active again.
    engine::SetActiveIfAlive(TowedVehicle, true);
    // From here towing() is true and LateUpdate starts to drive the towed wheels.
    AllowTireRotation = true;
    FadeScreen();
    co_await engine::Wait(0.2f);
    // 4. towing: slower, full tank, no pumps, the way to the garage
    if (packages::VehicleController* car = VehicleController.Get())
        car->maxSpeed = car->maxSpeed * 0.5f + SpeedFactor;
    // Ends the stop made when the tow trigger was entered.
    gm->ResumeVehicle();
    const LevelSettings* s = Settings();
    // Without settings the path markers and the objective are skipped, but the way to the garage
    // still opens.
    if (s) {
        engine::SetActiveIfAlive(s->PathToPickUp, false);
        engine::SetActiveIfAlive(s->PathToDrop, true);
    }
    if (GameObject* way = WayToGarage()) way->SetActive(true);
    if (GameObject* towed = TowedVehicle.Get())
        if (auto* body = towed->GetComponent<engine::Rigidbody>()) {
            RB_constraints = 122;
            body->SetConstraints(static_cast<engine::RigidbodyConstraints>(RB_constraints));
            // The body takes the vehicle's rotation so that the tow starts in line. The
            // constraints are set just for this step and cleared right after, which leaves
            // RB_constraints at 0.
            body->transform().SetRotation(CurrentVehicle->transform().rotation());
            RB_constraints = 0;
            body->SetConstraints(engine::RigidbodyConstraints::None);
        }
    if (game::FuelController* fuel = FuelController.Get())
        fuel->SetFuelValueTo(fuel->totalFuelCapacity);
    // With the pumps off from here on, the tow runs on the tank filled just above.
    gm->SetAllFuelTrigger(false);
    engine::SetActiveIfAlive(gm->FuelStationsIndicators, false);
    if (s) ShowObjective(s->OnPickUpCompleteInst);
}

GameObject* VehicleTowLevel::FinishDisplay() {
    // The children of TuneVehiclesParent must be in the same order as those of
    // TowedVehicleMeshParent, since one index picks from both. Before a model is drawn the index
    // is -1 and the result is null.
    return ChildAt(TuneVehiclesParent, currentTowVehicleIndex);
}

void VehicleTowLevel::LateUpdate() {
    if (!AllowTireRotation) return;
    packages::VehicleController* car = VehicleController.Get();
    // The absolute value lets the wheels turn in reverse too, and the threshold keeps them still
    // at a crawl: -3 turns them, 0.8 does not. With no controller they are switched off.
    bool rolling = car && std::fabs(car->speed()) > 1.0f;
    for (auto& tire : AllAITires)
        if (tire) tire->SetEnabled(rolling);
}

}  // namespace game

using game::VehicleTowLevel;

// The tow levels' shared part: every tow script registers with .Base<VehicleTowLevel>().
KERBSIDE_COMPONENT(VehicleTowLevel, "VehicleTowLevel") {
    // hookedUp_ is not registered here; it changes only in OnTrigger_VehicleTow.
    type.Base<game::CareerLevelScript>()
        .Field("VehicleController", &VehicleTowLevel::VehicleController)
        .Field("TowTrigger", &VehicleTowLevel::TowTrigger)
        .Field("VehicleTowAnim", &VehicleTowLevel::VehicleTowAnim)
        .Field("VehicleTuneAnim", &VehicleTowLevel::VehicleTuneAnim)
        .Field("TuneVehiclesParent", &VehicleTowLevel::TuneVehiclesParent)
        .Field("RandomEx", &VehicleTowLevel::RandomEx)
        .Field("SpeedFactor", &VehicleTowLevel::SpeedFactor)
        .Field("FaultedVehicle", &VehicleTowLevel::FaultedVehicle)
        .Field("VehiclePositionsParent", &VehicleTowLevel::VehiclePositionsParent)
        .Field("AllAITires", &VehicleTowLevel::AllAITires)
        .Field("TowedVehicleMeshParent", &VehicleTowLevel::TowedVehicleMeshParent)
        .Field("TowedVehicle", &VehicleTowLevel::TowedVehicle)
        .Field("MechGarage_Interior", &VehicleTowLevel::MechGarage_Interior)
        .Field("MechGarage_Door", &VehicleTowLevel::MechGarage_Door)
        .Field("currentTowVehicleIndex", &VehicleTowLevel::currentTowVehicleIndex)
        .Field("AllowTireRotation", &VehicleTowLevel::AllowTireRotation)
        .Field("RB_constraints", &VehicleTowLevel::RB_constraints)
        .Op("OnTrigger_VehicleTow", &VehicleTowLevel::OnTrigger_VehicleTow)
        .Op("OnVehicleTowComplete", &VehicleTowLevel::OnVehicleTowComplete);
}
