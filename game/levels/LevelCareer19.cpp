/*
 * Runs a level in which the bus is already moving and its brakes have failed. OnCreated attaches
 * the intro to the bus, and OnStarted puts the vehicle, HUD and shared state into the runaway
 * condition. When the intro ends, time slows and then freezes behind the objective panel. Its OK
 * button brings time back and, after a wait, lets Update ease the throttle value until it is cut.
 * The level then ends once, by completion or by failure.
 */
#include "game/levels/LevelCareer19.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelSettings.h"
#include "game/passengers/ActivateInVehiclePassengers.h"
#include "game/passengers/StopController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/EngineStarter.h"
#include "game/vehicle/SpeedMeterController.h"
#include "game/vehicle/VehicleBrakeFailInput.h"
#include "game/vehicle/VehicleComponents.h"
#include "game/vehicle/VehicleTrigger.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/tween/Tween.h"
#include "packages/vehicle/VehicleInput.h"
#include "packages/vehicle/VehicleSound.h"

namespace game {

using engine::GameObject;
using SV = StaticVariables;

LevelCareer19::LevelCareer19()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::AtCreation,
                                 .hitCounter = LevelRow::HitCounter::Shown,
                                 .completion = LevelRow::Completion::Celebration,
                                 .failReason = LevelRow::FailReason::HurdleHit,
                                 .star3AtCompletion = true}) {}

// Looked up on each call instead of being stored, so it follows CurrentVehicle. The result can be
// null, and callers have to test it.
VehicleBrakeFailInput* LevelCareer19::BrakeInput() const {
    return engine::FindInChildren<VehicleBrakeFailInput>(CurrentVehicle);
}

// Needs an existing game manager, which is used here without a test, while the HUD and the
// reference manager may be absent.
void LevelCareer19::OnCreated() {
    game::GameManager* gm = GameManager.Get();
    game::UIController* hud = UIController.Get();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        EngineStarter = refs->EngineStarter;
        SpeedMeterController = refs->SpeedMeterController;
    }
    LevelFailAnimCamContoller = FailAnimation();
    gm->SetAllFuelTrigger(false);
    // The brake-failure input counts the hits here, not the ordinary handler.
    if (auto* contacts = engine::FindInChildren<VehicleTrigger>(CurrentVehicle))
        contacts->SetEnabled(false);
    // This intro cannot be skipped.
    if (hud) {
        engine::SetActiveIfAlive(hud->AnimSkipButton, false);
        engine::SetActiveIfAlive(hud->NoBrakesWarningCutScene, true);
    }
    // The intro follows the bus as it sets off.
    gm->SetCamAttributesTo(StartAnimCam.Get(), 10, 10, 2, 2);
    // A follow target already set on the camera is kept; only an empty one is filled with the bus.
    if (GameObject* cam = StartAnimCam.Get())
        if (auto* follow = cam->GetComponent<packages::SmoothFollow>(); follow && !follow->target)
            follow->target = CurrentVehicle;
    const LevelSettings* s = Settings();
    // The intro object becomes a child of the bus, so it travels along while the bus moves.
    // Without settings, intro or vehicle this step is skipped.
    if (GameObject* intro = s ? s->LevelStartAnim.Get() : nullptr; intro && CurrentVehicle) {
        intro->transform().SetParent(CurrentVehicle.Get(), true);
        intro->SetActive(true);
    }
    AllowInputLerp = once = false;
    completed_ = false;
    if (hud) engine::SetActiveIfAlive(hud->NoBrakesWarningPanel, true);
}

void LevelCareer19::OnStarted() {
    game::GameManager* gm = GameManager.Get();
    game::UIController* hud = UIController.Get();
    // No pick-up: the passengers are aboard already.
    if (game::StopController* stops = StopController.Get())
        engine::SetActiveIfAlive(stops->PickUpStop, false);
    // One press on OK runs both listeners: the first schedules the throttle change, the second
    // brings time back from the freeze.
    if (hud && hud->ObjectivePanelOKBtn)
        if (auto* ok = hud->ObjectivePanelOKBtn->GetComponent<engine::Button>()) {
            ok->onClick.AddListener([this] { TriggerSpeedDown(); }, this);
            ok->onClick.AddListener([this] { FadetimeIn(); }, this);
        }
    // The engine is running from the start: the bus is off on its own.
    SV::isEngineStarted = true;
    if (hud) {
        engine::SetActiveIfAlive(hud->EngineButton, false);
        engine::SetActiveIfAlive(hud->SpeedMeterPanel, true);
    }
    SV::BrakesFailed = true;
    // This input takes over the hit counting from the VehicleTrigger that OnCreated disabled.
    if (VehicleBrakeFailInput* brakes = BrakeInput()) brakes->SetEnabled(true);
    if (auto* sound = engine::FindInChildren<packages::VehicleSound>(CurrentVehicle))
        sound->SetEnabled(true);
    // The body must be non-kinematic and unconstrained for physics to carry the bus along.
    if (engine::Rigidbody* body = gm->CurrentVehicle_RB.Get()) {
        body->SetIsKinematic(false);
        body->SetConstraints(engine::RigidbodyConstraints::None);
    }
    // The game manager's stored constraints are set to the same value, so they agree with the
    // body.
    gm->RB_constraints = engine::RigidbodyConstraints::None;
    if (GameObject* vehicle = CurrentVehicle.Get())
        if (auto* seated = vehicle->GetComponentInChildren<ActivateInVehiclePassengers>(true)) {
            // The passengers are created first, so that they exist when the panic animators are
            // handed over.
            seated->InstantiateRandomSittingPassegners();
            seated->SetPanicAnimator(PanicAnim, PanicAnim2);
        }
}

// Gives the player the controls, removes those this level does not use, and leads into the freeze:
// scale 0.4 at once, then 0 through SetTimeScaleZero after a delay of 0.5.
void LevelCareer19::OnIntroEnded() {
    if (auto* input = engine::FindInChildren<packages::VehicleInput>(CurrentVehicle))
        input->SetEnabled(true);
    if (game::UIController* hud = UIController.Get()) {
        for (auto& control : hud->NonUsableControls_Level08)
            engine::SetActiveIfAlive(control, false);
        engine::SetActiveIfAlive(hud->NoBrakesWarningCutScene, false);
    }
    // Slow motion, then the world holds still behind the objective.
    UpdateTimeScale(0.4f);
    Invoke("SetTimeScaleZero", 0.5f);
}

// True while the loading screen is showing. Without a HUD or loading screen it is false, and time
// changes go ahead.
bool LevelCareer19::Leaving() const {
    game::UIController* hud = UIController.Get();
    return hud && hud->LoadingBG && hud->LoadingBG->activeInHierarchy();
}

void LevelCareer19::SetTimeScaleZero() {
    UpdateTimeScale(0);
}

// Starts from 0.4, the slow-motion value used at the intro's end, and rises to normal speed, so
// the world leaves the freeze with a small jump and then speeds up gradually.
void LevelCareer19::FadetimeIn() {
    // On real time: the world is frozen when it starts.
    packages::Tween::Value(0.4f, 1.0f, 1.5f, [this](float v) { UpdateTimeScale(v); })
        .SetOnce()
        .SetTime(packages::TweenTime::Real)
        .SetOwner(this);
}

// Every time-scale change this level makes goes through here, so the check for leaving covers the
// slow motion, the freeze and each step of the fade.
void LevelCareer19::UpdateTimeScale(float f) {
    // The loading screen runs on game time: once the player leaves, the
    // level must not slow or freeze it.
    if (Leaving()) return;
    engine::Time::SetTimeScale(f);
}

void LevelCareer19::TriggerSpeedDown() {
    // A second OK must not start the fade again.
    if (once) return;
    once = true;
    // The throttle change does not begin with the press but initialWait later, when TriggerLerp
    // lets Update through.
    Invoke("TriggerLerp", initialWait);
    if (game::EngineStarter* starter = EngineStarter.Get()) starter->TriggeCamLerp();
    // The cast gives null for a missing object or one of another type, and the star check is then
    // left as it was.
    if (auto* meter = dynamic_cast<game::SpeedMeterController*>(SpeedMeterController.Get()))
        meter->CheckFor3rdStar = false;  // no speed star on this level
}

void LevelCareer19::TriggerLerp() {
    AllowInputLerp = true;
}

// Moves the throttle value from initialValue to finalValue over timeToLerp. With values 1 and 0, a
// time of 2 and a frame of 0.5, t becomes 0.25 and the value 0.75. Without a brake input t still
// advances, so the change ends in any case.
void LevelCareer19::Update() {
    if (!AllowInputLerp) return;
    VehicleBrakeFailInput* brakes = BrakeInput();
    // The lower bound prevents a division by zero: with timeToLerp at 0, a frame of 0.02 adds 200
    // to t and the change finishes at once.
    t += engine::Time::deltaTime() / std::max(timeToLerp, 1e-4f);
    // The last frame can carry t past 1, for example to 1.1; clamping keeps the value from running
    // beyond finalValue.
    currenValue = initialValue + (finalValue - initialValue) * std::clamp(t, 0.0f, 1.0f);
    if (brakes) brakes->throttleForwardRandom = currenValue;
    if (t >= 1) {
        // Update switches itself off here. The throttle then gets 0 whatever finalValue is,
        // overwriting what was written just above.
        AllowInputLerp = false;
        if (brakes) brakes->throttleForwardRandom = 0;  // the throttle is cut
    }
}

// Silences only the audio source on the level's own object.
void LevelCareer19::MuteLevel() {
    if (auto* own = GetComponent<engine::AudioSource>()) own->SetMute(true);
}

void LevelCareer19::OnLevelComplete() {
    // The bus at rest and the drop may both end the level: once.
    if (completed_ || !running()) return;
    // Set before the base ending runs, so a second report arriving during it returns at the guard.
    completed_ = true;
    if (auto* parts = engine::FindInChildren<VehicleComponents>(CurrentVehicle))
        FailCamTarget = parts->FailCamTarget;
    // Names LevelScript directly, so any handling CareerLevelScript has for this call is bypassed;
    // the camera target is filled in beforehand.
    LevelScript::OnLevelComplete();
}

void LevelCareer19::CompleteTrigger() {
    LevelScript::CompleteTrigger();
    // Comes after the base call, so the pick-up path ends hidden even if that call shows it; this
    // level has no pick-up.
    if (const LevelSettings* s = Settings()) engine::SetActiveIfAlive(s->PathToPickUp, false);
}

// The level's own sound is muted before the shared failure handling begins.
void LevelCareer19::OnLevelFail() {
    MuteLevel();
    LevelScript::OnLevelFail();
}

}  // namespace game

using game::LevelCareer19;

// SetTimeScaleZero and TriggerLerp are also used as strings in Invoke calls; a rename has to
// change both places.
KERBSIDE_COMPONENT(LevelCareer19, "LevelCareer19") {
    type.Base<game::CareerLevelScript>()
        .Field("EngineStarter", &LevelCareer19::EngineStarter)
        .Field("SpeedMeterController", &LevelCareer19::SpeedMeterController)
        .Field("LevelFailAnimCamContoller", &LevelCareer19::LevelFailAnimCamContoller)
        .Field("StartAnimCam", &LevelCareer19::StartAnimCam)
        .Field("PanicAnim", &LevelCareer19::PanicAnim)
        .Field("PanicAnim2", &LevelCareer19::PanicAnim2)
        .Field("FailCamTarget", &LevelCareer19::FailCamTarget)
        .Field("MaxSpeed", &LevelCareer19::MaxSpeed)
        .Field("initialMaxDriveForce", &LevelCareer19::initialMaxDriveForce)
        .Field("finalMaxDriveForce", &LevelCareer19::finalMaxDriveForce)
        .Field("initialWait", &LevelCareer19::initialWait)
        .Field("timeToLerp", &LevelCareer19::timeToLerp)
        .Field("initialValue", &LevelCareer19::initialValue)
        .Field("finalValue", &LevelCareer19::finalValue)
        .Field("t", &LevelCareer19::t)
        .Field("currenValue", &LevelCareer19::currenValue)
        .Field("AllowInputLerp", &LevelCareer19::AllowInputLerp)
        .Field("once", &LevelCareer19::once)
        .Op("SetTimeScaleZero", &LevelCareer19::SetTimeScaleZero)
        .Op("FadetimeIn", &LevelCareer19::FadetimeIn)
        .Op("UpdateTimeScale", &LevelCareer19::UpdateTimeScale)
        .Op("TriggerSpeedDown", &LevelCareer19::TriggerSpeedDown)
        .Op("TriggerLerp", &LevelCareer19::TriggerLerp);
}
