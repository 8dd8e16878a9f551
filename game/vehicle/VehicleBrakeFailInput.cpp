/*
 * Runs a vehicle without brakes through full throttle, coasting and a braking ramp to one of two
 * ends: rest without a hit, or too many hits. FixedUpdate writes the pedals and moves between
 * phases by flags, while Invoke supplies the delays before the ramp and the fail cut-scene. The
 * collision handler raises SV::CurrentHits, which FixedUpdate checks before it reports the level
 * complete. Both share `once`: while it is set, by a hit or by completion, further contacts are
 * ignored.
 */
#include "game/vehicle/VehicleBrakeFailInput.h"

#include "engine/core/Log.h"
#include "engine/core/Progress.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/menus/AudioController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/BrakeFailLevel.h"
#include "game/vehicle/VehicleComponents.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/vehicle/VehicleController.h"

namespace game {

using engine::GameObject;
using SV = StaticVariables;

namespace {
// Reaches the settings interface through a plain component reference. An empty reference or a
// script without that interface gives null, so callers test the result.
BrakeFailLevel* LevelOf(const engine::Ref<engine::Component>& script) {
    return dynamic_cast<BrakeFailLevel*>(script.Get());
}
}  // namespace

void VehicleBrakeFailInput::Awake() {
    FetchReferences();
    AllowInputLerp = once = once2 = false;
    // Stays set until the throttle is cut, so a vehicle still standing at the start is not taken
    // for one brought to rest.
    once3 = true;
    throttleForward = true;
}

void VehicleBrakeFailInput::OnEnable() {
    // The level enables this once it exists; its script is found then.
    FetchReferences();
}

void VehicleBrakeFailInput::FetchReferences() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
        AudioController = refs->AudioController;
    }
    m_vehicle = GetComponent<packages::VehicleController>();
    game::GameManager* gm = GameManager.Get();
    if (!gm) return;
    LevelFailAnim = gm->LevelFailAnim;
    if (GameObject* level = gm->CurrentLevel.Get())
        for (auto* script : level->GetComponents<engine::Component>())
            if (dynamic_cast<BrakeFailLevel*>(script)) LevelCareer19 = script;
    BrakeFailLevel* settings = LevelOf(LevelCareer19);
    if (!settings) {
        // Awake can come here before the level exists, so the warning is kept for calls made while
        // this component is active.
        if (isActiveAndEnabled())
            engine::Log::Warning("VehicleBrakeFailInput on '" + gameObject()->name +
                                 "': the level has no brake-failure settings; the vehicle keeps "
                                 "its own speed and forces");
        return;
    }
    if (packages::VehicleController* vc = m_vehicle.Get())
        vc->maxSpeed = settings->BrakeFailMaxSpeed();
}

void VehicleBrakeFailInput::FixedUpdate() {
    packages::VehicleController* vc = m_vehicle.Get();
    if (!vc) return;
    // The brakes are gone: the pedals and the handbrake do nothing.
    vc->handbrakeInput = 0;
    if (throttleForward) {
        m_targetThrottle = 1;
        vc->throttleInput = 1;  // it drives by itself
        vc->brakeInput = 0;
    }

    // `once2` makes the cut happen a single time, even if the level's value stays at 0 in later
    // steps. The full throttle written just above is replaced by 0 further down in this same step.
    if (throttleForwardRandom <= 0 && !once2) {
        once2 = true;
        once3 = false;
        throttleForward = false;
        m_targetThrottle = 0;
        if (BrakeFailLevel* settings = LevelOf(LevelCareer19)) {
            vc->maxDriveForce = settings->BrakeFailFinalForce();
            vc->maxBrakeForce = settings->BrakeFailFinalForce();
        }
        Invoke("TriggerLerp", intialWait);
    }

    if (!throttleForward) {
        vc->throttleInput = 0;  // coasting, then the braking ramp
        vc->brakeInput = 0;
    }
    // Comes after the zeroing above, so the ramp's brake value is the one that stands. With
    // initialValue 1 and finalValue 0.3, k = 0.5 gives 1 + (0.3 - 1) * 0.5 = 0.65.
    if (AllowInputLerp) {
        float k = engine::AdvanceProgress(t, engine::Time::fixedDeltaTime(), timeToLerp);
        currenValue = initialValue + (finalValue - initialValue) * k;
        m_targetThrottle = currenValue;
        vc->brakeInput = m_targetThrottle;
    }

    if (vc->speed() <= 0 && !once3 && SV::CurrentHits == 0) {
        // Setting `once` as well keeps a later bump from counting against a finished level.
        once = once3 = true;  // brought to rest without touching anything
        if (BrakeFailLevel* level = LevelOf(LevelCareer19)) level->OnLevelComplete();
    }
}

void VehicleBrakeFailInput::OnCollisionEnter(const engine::Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!SV::BrakesFailed || !other || other->CompareTag("Road") || once) return;
    once = true;
    if (game::AudioController* audio = AudioController.Get())
        audio->PlayThisOneShot(audio->ObstacleHitSFX);
    game::UIController* hud = UIController.Get();
    if (hud) hud->ObjectivePanelOkPressed();

    SV::CurrentHits += 1;
    if (hud) {
        hud->UpdateHitCounter();
        // Off and on again, so a panel still showing from an earlier hit is activated anew.
        engine::SetActiveIfAlive(hud->HitIndicatorPanel, false);
        engine::SetActiveIfAlive(hud->HitIndicatorPanel, true);
    }
    // VehicleTrigger counts objects tagged "Hurdle", so clearing the tag keeps it from counting
    // this one on a later contact.
    other->tag = "Untagged";

    // With 3 hits allowed, the first and second reopen this handler after a second and the third
    // loses the level.
    if (SV::CurrentHits != SV::TotalHitsAllowed)
        Invoke("ReEnableTrigger", 1.0f);
    else
        LevelLost();  // `once` stays set: the level is over
}

void VehicleBrakeFailInput::LevelLost() {
    game::GameManager* gm = GameManager.Get();
    if (!gm) return;
    gm->StopVehicle();
    gm->SetCamAttributesTo(gm->FailCam.Get(), 10, 10, 1, 1);
    auto* parts = GetComponent<VehicleComponents>();
    GameObject* cam = gm->FailCam.Get();
    // A vehicle without VehicleComponents is followed itself.
    if (auto* follow = cam ? cam->GetComponent<packages::SmoothFollow>() : nullptr)
        follow->target = parts ? parts->FailCamTarget.Get() : gameObject();
    Invoke("FailTrigger", 2.0f);
}

void VehicleBrakeFailInput::FailTrigger() {
    if (game::UIController* hud = UIController.Get()) hud->SetControls(false);
    // The lifetime is written before the object is activated, so the rig already has it when the
    // cut-scene starts.
    if (auto* rig = engine::FindInChildren<AnimCamContoller>(LevelFailAnim)) rig->AnimLifeTime = 5;
    engine::SetActiveIfAlive(LevelFailAnim, true);
}

}  // namespace game

using game::VehicleBrakeFailInput;

// After the vehicle's input component (-10) and the autopilot (-5), whose
// pedals it overrides (failed brakes fail for whoever drives), and before the
// vehicle controller (0), which reads the result in the same step.
KERBSIDE_COMPONENT(VehicleBrakeFailInput, "VehicleBrakeFailInput") {
    // The Op names match the strings given to Invoke above, so a rename has to change both.
    type.ExecutionOrder(-4)
        .Field("throttleForwardRandom", &VehicleBrakeFailInput::throttleForwardRandom)
        .Field("intialWait", &VehicleBrakeFailInput::intialWait)
        .Field("timeToLerp", &VehicleBrakeFailInput::timeToLerp)
        .Field("initialValue", &VehicleBrakeFailInput::initialValue)
        .Field("finalValue", &VehicleBrakeFailInput::finalValue)
        .Op("TriggerLerp", &VehicleBrakeFailInput::TriggerLerp)
        .Op("ReEnableTrigger", &VehicleBrakeFailInput::ReEnableTrigger)
        .Op("FailTrigger", &VehicleBrakeFailInput::FailTrigger);
}
