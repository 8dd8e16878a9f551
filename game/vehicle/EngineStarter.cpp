/*
 * Takes a level from a standing vehicle to a driven one. The button's operation or the StartEngine
 * key leads to OnEngineStart, which wakes the vehicle, marks the engine as started and arms the
 * camera pull-in; Update then moves the camera frame by frame and, at the end, clears the smoke,
 * brings the music back and shows the speed meter. SetInitialDistValues has to run before the
 * pull-in, because it moves the camera out to where the pull-in begins. The horn methods stand
 * apart from this sequence.
 */
#include "game/vehicle/EngineStarter.h"

#include "engine/core/Progress.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/menus/SettingsController.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/VehicleComponents.h"
#include "packages/vehicle/VehicleCamera.h"
#include "packages/vehicle/VehicleInput.h"
#include "packages/vehicle/VehicleSound.h"

namespace game {

using SV = StaticVariables;

void EngineStarter::Start() {
    FetchReferences();
}

// Also called by the operations: a level script may start the engine before
// this component's first frame.
void EngineStarter::FetchReferences() {
    // Start runs this again even after an early engine start; that does no harm to the camera, as
    // a positive ActualDist is left alone below.
    fetched_ = true;
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
    }
    if (game::GameManager* gm = GameManager.Get()) CurrentVehicle = gm->CurrentVehicle;
    if (auto* parts = engine::FindInChildren<VehicleComponents>(CurrentVehicle))
        CurrentStartSmoke = parts->StartSmokeParticles;
    // Without SetInitialDistValues the pull-in would end with the camera at
    // distance 0, inside the vehicle: the distance it has now is the normal one.
    if (ActualDist <= 0 && VehicleCam) ActualDist = FollowDistance();
}

float EngineStarter::FollowDistance() const {
    packages::VehicleCamera* cam = VehicleCam.Get();
    return cam ? cam->distance : 0.0f;
}

void EngineStarter::SetFollowDistance(float d) {
    if (packages::VehicleCamera* cam = VehicleCam.Get()) cam->distance = d;
}

void EngineStarter::SetInitialDistValues() {
    if (!VehicleCam) return;
    // Call it once per pull-in. With a distance of 6 and an offset of 4 it stores 6 and moves the
    // camera to 10; a second call would store 10 and move it to 14.
    ActualDist = FollowDistance();
    SetFollowDistance(ActualDist + DistOffset);
}

void EngineStarter::OnEngineStart() {
    if (!fetched_) FetchReferences();
    // 1. sound and smoke
    if (engine::AudioSource* as = EngineStartAS.Get(); as && EngineStartSFX)
        as->PlayOneShot(EngineStartSFX);
    engine::SetActiveIfAlive(CurrentStartSmoke, true);
    // 2. the vehicle drives
    if (auto* input = engine::FindInChildren<packages::VehicleInput>(CurrentVehicle))
        input->SetEnabled(true);
    if (auto* sound = engine::FindInChildren<packages::VehicleSound>(CurrentVehicle))
        sound->SetEnabled(true);
    // A kinematic body is not moved by forces, so the vehicle could not drive until this is
    // cleared.
    if (auto* body = engine::FindInChildren<engine::Rigidbody>(CurrentVehicle))
        body->SetIsKinematic(false);
    // 3. controls
    if (game::UIController* hud = UIController.Get()) {
        engine::SetActiveIfAlive(hud->EngineButton, false);
        hud->SetControls(true);
    }
    // Set before the event fires, so listeners already find the engine marked as running.
    SV::isEngineStarted = true;
    // 4-5
    TriggeCamLerp();
    // Comes last, so listeners find the vehicle and controls ready; the camera pull-in has only
    // been armed and still runs in the frames that follow.
    OnEngineStartEvent.Invoke();
}

void EngineStarter::TriggeCamLerp() {
    // Measured from where the camera is now: starting at 10 with an offset of 4, it heads for 6.
    initialDist = FollowDistance();
    finalDist = initialDist - DistOffset;
    AllowDistanceLerp = true;
}

void EngineStarter::Update() {
    if (engine::Input::GetButtonDown("StartEngine") && EngineStartOffered()) OnEngineStart();
    if (!AllowDistanceLerp) return;
    // A pull-in of no length ends at once.
    float k = engine::AdvanceProgress(t, engine::Time::deltaTime(), TimetoLerp);
    // From 10 to 6, a `k` of 0.5 puts the camera at 8.
    currentDist = initialDist + (finalDist - initialDist) * k;
    SetFollowDistance(currentDist);
    if (t < 1) return;
    // What follows belongs to the end of the pull-in, not to the engine start, so TriggeCamLerp on
    // its own brings it about too.
    AllowDistanceLerp = false;
    // Ends on the stored normal distance itself, not on the interpolated one.
    SetFollowDistance(ActualDist);
    engine::SetActiveIfAlive(CurrentStartSmoke, false);
    if (ReferenceManager* refs = ReferenceManagerInstance.Get())
        if (game::SettingsController* settings = refs->SettingsController.Get())
            settings->FadeMusicIn();
    if (game::UIController* hud = UIController.Get())
        engine::SetActiveIfAlive(hud->SpeedMeterPanel, true);
}

// The key does what the engine button does, and only when the button would
// let the player do it: not under the objective or pause panel, not twice,
// not in a level that starts with the engine running.
bool EngineStarter::EngineStartOffered() const {
    game::UIController* hud = UIController.Get();
    engine::GameObject* button = hud ? hud->EngineButton.Get() : nullptr;
    // The button's whole parent chain counts, so a hidden parent panel withholds the key as well.
    // OnEngineStart switches the button off, which refuses a second press; the flag decides only
    // when there is no button.
    if (button) return button->activeInHierarchy();
    return !SV::isEngineStarted;
}

void EngineStarter::OnHornPressed_Down() {
    engine::AudioSource* horn = HornSFX.Get();
    if (!horn) return;
    // Stopping first makes each press sound the horn from its beginning.
    horn->Stop();
    horn->Play();
    horn->SetMute(false);
}

void EngineStarter::OnHornPressed_Up() {
    engine::AudioSource* horn = HornSFX.Get();
    if (!horn) return;
    horn->Stop();
    // The source stays muted until the next press, which unmutes it.
    horn->SetMute(true);
}

}  // namespace game

using game::EngineStarter;

// ActualDist is not registered; its value comes at run time from SetInitialDistValues or
// FetchReferences.
KERBSIDE_COMPONENT(EngineStarter, "EngineStarter") {
    type.Field("OnEngineStartEvent", &EngineStarter::OnEngineStartEvent)
        .Field("VehicleCam", &EngineStarter::VehicleCam)
        .Field("DistOffset", &EngineStarter::DistOffset)
        .Field("TimetoLerp", &EngineStarter::TimetoLerp)
        .Field("EngineStartAS", &EngineStarter::EngineStartAS)
        .Field("EngineStartSFX", &EngineStarter::EngineStartSFX)
        .Field("HornSFX", &EngineStarter::HornSFX)
        .Op("OnEngineStart", &EngineStarter::OnEngineStart)
        .Op("TriggeCamLerp", &EngineStarter::TriggeCamLerp)
        .Op("SetInitialDistValues", &EngineStarter::SetInitialDistValues)
        .Op("OnHornPressed_Down", &EngineStarter::OnHornPressed_Down)
        .Op("OnHornPressed_Up", &EngineStarter::OnHornPressed_Up);
}
