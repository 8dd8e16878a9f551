/*
 * Runs the chase as a cycle. Start points the traffic controller at the target, Update refreshes
 * destination and speed, and a collision with the player's vehicle leads to TriggerWaitAfterHit.
 * That either hands over to ChaseAgain, which restores the drive and clears `hitonce`, or stages
 * the level's failure and leaves the car stopped. `hitonce` and the controller's enabled switch
 * carry the state between these steps.
 */
#include "game/vehicle/EnemyTrafficCarScript.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/VehicleComponents.h"
#include "game/vehicle/WheelsRotation.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/traffic/TrafficVehicleController.h"

namespace game {

using engine::GameObject;
using packages::TrafficVehicleController;
using SV = StaticVariables;

namespace {
// How far the car backs off after a ram (m).
constexpr float kBackOff = 1.15f;
// How hard it gets going again once the wait is over (m/s²).
constexpr float kRestartAcceleration = 100.0f;
}  // namespace

void EnemyTrafficCarScript::Start() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
    }
    // The type is written `game::GameManager` because inside the class the plain name means the
    // member; the same goes for UIController.
    if (game::GameManager* gm = GameManager.Get()) CurrentVehicle = gm->CurrentVehicle;
    // A target, controller or sound source set in the scene is kept; only an empty one is filled
    // in here.
    if (!target) target = CurrentVehicle;
    if (!mNavMeshAgent) mNavMeshAgent = GetComponent<TrafficVehicleController>();
    if (TrafficVehicleController* agent = mNavMeshAgent.Get()) {
        agent->status = TrafficVehicleController::kChasing;
        agent->chaseSpeed = Speed;
        if (GameObject* t = target.Get()) agent->SetDestination(t->transform().position());
    }
    SetWheelRotation(true);
    hitonce = false;
    if (!AudioS) AudioS = GetComponent<engine::AudioSource>();
}

void EnemyTrafficCarScript::Update() {
    TrafficVehicleController* agent = mNavMeshAgent.Get();
    GameObject* t = target.Get();
    // While the car waits after a ram its controller is disabled, and this return keeps the chase
    // speed at 0; without it the last line would set it back on the next frame.
    if (!agent || !agent->enabled() || !t) return;
    agent->SetDestination(t->transform().position());
    // With the default values, a gap of 61 m gives 12 * 1.5 = 18 m/s, while exactly 60 m still
    // gives 12.
    dist =
        engine::Vector3::Distance(gameObject()->transform().position(), t->transform().position());
    // It catches up from far away.
    agent->chaseSpeed = dist > SpeedUpDistance ? Speed * SpeedUpFactor : Speed;
}

void EnemyTrafficCarScript::OnCollisionEnter(const engine::Collision& collision) {
    // One ram counts once: contacts that follow are ignored until ChaseAgain clears the flag.
    // After the ram that fails the level it is never cleared, so no second failure is started from
    // here.
    if (hitonce || !collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    hitonce = true;
    if (engine::AudioSource* sound = AudioS.Get())
        if (HitSFX)
            sound->PlayOneShot(HitSFX, engine::Engine::Current().random().Range(0.5f, 1.0f));
    TriggerWaitAfterHit();
}

// Takes the health, backs the car off and stops it, then chooses between another chase and the end
// of the level. As an operation it can also be called directly, and then `hitonce` is not checked.
void EnemyTrafficCarScript::TriggerWaitAfterHit() {
    game::UIController* hud = UIController.Get();
    if (SV::AllowHitDamage) {
        // In these levels the hit counter holds the health that is left.
        SV::CurrentHits -= 1;
        if (hud) {
            hud->UpdateDamageCounter();
            engine::SetActiveIfAlive(hud->DamagePanel, true);
            engine::SetActiveIfAlive(hud->DamageIndPanel, true);
        }
    }
    engine::Transform& me = gameObject()->transform();
    // The step goes against the car's own heading, whichever side was touched: a car at z = 10
    // facing +z ends at z = 8.85.
    me.SetPosition(me.position() - me.forward() * kBackOff);
    if (TrafficVehicleController* agent = mNavMeshAgent.Get()) {
        agent->chaseSpeed = 0;
        agent->chaseAcceleration = 0;
        agent->SetEnabled(false);
    }
    // The wheels are separate spinning objects, so stopping the controller needs this as well.
    SetWheelRotation(false);
    // Only a hit that took health can end the level: before the level allows
    // damage a ram costs nothing, whatever the counter holds.
    if (SV::CurrentHits != 0 || !SV::AllowHitDamage) {
        // With damage allowed, a counter going from 3 to 2 comes here, and one going from 1 to 0
        // falls through to the failure.
        StartRoutine(ChaseAgain());
        return;
    }
    game::GameManager* gm = GameManager.Get();
    if (!gm) return;
    gm->StopVehicle();
    if (hud) hud->ObjectivePanelOkPressed();
    gm->SetCamAttributesTo(gm->FailCam.Get(), 10, 10, 1, 1);
    if (GameObject* cam = gm->FailCam.Get())
        if (auto* follow = cam->GetComponent<packages::SmoothFollow>()) {
            // The fail camera follows the vehicle's own camera point where it has one; otherwise
            // it keeps the target it had.
            auto* parts = engine::FindInChildren<VehicleComponents>(gm->CurrentVehicle);
            if (parts && parts->FailCamTarget) follow->target = parts->FailCamTarget;
        }
    // The method is named by a string here, so a rename has to change both.
    Invoke("FailTrigger", 2.0f);
}

engine::Routine EnemyTrafficCarScript::ChaseAgain() {
    co_await engine::Wait(WaitPerHit);
    if (TrafficVehicleController* agent = mNavMeshAgent.Get()) {
        // Update takes over the speed again from the next frame and raises it if the target has
        // got far away; the acceleration stays at this value until the next ram.
        agent->chaseSpeed = Speed;
        agent->chaseAcceleration = kRestartAcceleration;
        agent->SetEnabled(true);
    }
    SetWheelRotation(true);
    hitonce = false;
}

void EnemyTrafficCarScript::FailTrigger() {
    if (game::UIController* hud = UIController.Get()) hud->SetControls(false);
    game::GameManager* gm = GameManager.Get();
    if (!gm) return;
    // The lifetime is set before the object is switched on, so the rig has it from the moment it
    // becomes active.
    if (auto* rig = engine::FindInChildren<AnimCamContoller>(gm->LevelFailAnim))
        rig->AnimLifeTime = 5;
    engine::SetActiveIfAlive(gm->LevelFailAnim, true);
}

void EnemyTrafficCarScript::SetWheelRotation(bool state) {
    for (const auto& w : Wheels)
        if (GameObject* o = w.Get())
            for (WheelsRotation* r : o->GetComponents<WheelsRotation>()) r->RotActive = state;
}

}  // namespace game

using game::EnemyTrafficCarScript;

// The manager references are not listed, since Start fetches them from the registry.
KERBSIDE_COMPONENT(EnemyTrafficCarScript, "EnemyTrafficCarScript") {
    type.Field("target", &EnemyTrafficCarScript::target)
        .Field("mNavMeshAgent", &EnemyTrafficCarScript::mNavMeshAgent)
        .Field("Speed", &EnemyTrafficCarScript::Speed)
        .Field("SpeedUpDistance", &EnemyTrafficCarScript::SpeedUpDistance)
        .Field("SpeedUpFactor", &EnemyTrafficCarScript::SpeedUpFactor)
        .Field("WaitPerHit", &EnemyTrafficCarScript::WaitPerHit)
        .Field("Wheels", &EnemyTrafficCarScript::Wheels)
        .Field("HitSFX", &EnemyTrafficCarScript::HitSFX)
        .Field("AudioS", &EnemyTrafficCarScript::AudioS)
        .Op("SetWheelRotation", &EnemyTrafficCarScript::SetWheelRotation)
        .Op("TriggerWaitAfterHit", &EnemyTrafficCarScript::TriggerWaitAfterHit)
        .Op("FailTrigger", &EnemyTrafficCarScript::FailTrigger);
}
