/*
 * Turns the shared level sequence into a race against opponent cars. The engine start opens a
 * countdown, whose end gives each opponent a random speed and releases them together; the wheels
 * follow a second later. Crossing the finish either wins, which stops everyone and leads to the
 * completion cut-scene, or fails if a check point is missing. RaceWon links the two ends: once it
 * is set, a late failure is ignored. The timed steps are invoked by name and so depend on the
 * registrations at the end.
 */
#include "game/levels/RaceLevel.h"

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/presentation/Fade.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/EngineStarter.h"
#include "game/vehicle/VehicleComponents.h"
#include "game/vehicle/VehicleTrigger.h"
#include "game/vehicle/WheelsRotation.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/movers/WaypointMover.h"

namespace game {

using engine::GameObject;

RaceLevel::RaceLevel(LevelRow row) : CareerLevelScript(row) {}

RaceLevel::~RaceLevel() = default;

// Returns the first child whose own active flag is set, so a group can hold several cars with one
// chosen. activeSelf ignores the parent, so the choice can be read even while the group is
// switched off. Null for no group or no active child.
GameObject* RaceLevel::ActiveOpponent(GameObject* group) {
    if (!group) return nullptr;
    for (GameObject* child : group->transform().children())
        if (child->activeSelf()) return child;
    return nullptr;
}

GameObject* RaceLevel::EngineSmokeOf(GameObject* group) {
    GameObject* car = ActiveOpponent(group);
    auto* parts = car ? engine::FindInChildren<VehicleComponents>(car) : nullptr;
    return parts ? parts->StartSmokeParticles.Get() : nullptr;
}

// The entry may be null when no opponent is set; the loops pass it to ActiveOpponent, which
// answers null.
std::vector<GameObject*> RaceLevel::Opponents() {
    return {Opponent_A.Get()};
}

void RaceLevel::OnCreated() {
    // CreationStep calls this only after finding a GameManager, so gm is used untested.
    game::GameManager* gm = GameManager.Get();
    // No stops in a race.
    engine::SetActiveIfAlive(gm->StopControl, false);
    if (GameObject* vehicle = CurrentVehicle.Get())
        if (auto* trigger = vehicle->GetComponentInChildren<VehicleTrigger>(true))
            RegisterOn(*trigger);
    if (ReferenceManager* refs = ReferenceManagerInstance.Get())
        EngineStarter = refs->EngineStarter;
    if (game::EngineStarter* starter = EngineStarter.Get())
        starter->OnEngineStartEvent.AddListener([this] { OnEngineStart(); }, this);
}

void RaceLevel::OnStarted() {
    if (game::GameManager* gm = GameManager.Get()) gm->SetAllFuelTrigger(false);
    RaceWon = false;
}

void RaceLevel::OnIntroEnded() {
    TakeEngineSmoke();
}

void RaceLevel::TakeEngineSmoke() {
    // Looked up when the intro ends, so it belongs to the car active at that moment.
    // ShowEngineSmoke uses this stored reference later.
    Opponent_A_EngineSmoke = EngineSmokeOf(Opponent_A.Get());
}

void RaceLevel::ShowEngineSmoke() {
    engine::SetActiveIfAlive(Opponent_A_EngineSmoke, true);
}

// The starter's event also resumes the vehicle through the base class, so the controls are taken
// away here to keep the player on the line until the countdown is over.
void RaceLevel::OnEngineStart() {
    if (!running()) return;
    game::UIController* hud = UIController.Get();
    if (hud) {
        hud->SetControls(false);
        engine::SetActiveIfAlive(hud->RaceCountDownPanel, true);
    }
    ShowEngineSmoke();
    Invoke("OnRaceCountDownTimerComplete", CountDownTimertime);
}

void RaceLevel::OnRaceCountDownTimerComplete() {
    if (game::UIController* hud = UIController.Get()) {
        hud->SetControls(true);
        engine::SetActiveIfAlive(hud->RaceCountDownPanel, false);
    }
    BeforeOpponentsSetOff();
    // Movers are collected first and enabled in a second loop, so that every car has its speed
    // before the first one sets off.
    std::vector<packages::WaypointMover*> movers;
    for (GameObject* group : Opponents()) {
        GameObject* car = ActiveOpponent(group);
        auto* mover = car ? car->GetComponent<packages::WaypointMover>() : nullptr;
        if (!mover) continue;
        currentRaceLaptime =
            engine::Engine::Current().random().Range(RaceLapTime_Min, RaceLapTime_Max);
        // Despite its name the drawn value is a speed: a draw of 12 sets the mover's speed to 12.
        // The field keeps the draw of the last opponent.
        mover->speed = currentRaceLaptime;
        movers.push_back(mover);
    }
    for (packages::WaypointMover* mover : movers) mover->SetEnabled(true);
    Invoke("TriggerTireRotation", 1.0f);
}

void RaceLevel::TriggerTireRotation() {
    for (auto& tires : AllAITires)
        if (WheelsRotation* t = tires.Get()) t->RotActive = true;
}

// Replaces the base method, so the row's completion pattern isn't consulted for a race.
void RaceLevel::OnLevelComplete() {
    if (!running()) return;
    // A finish with a check point missing is a lost race.
    if (StaticVariables::currentCheckPoints != totalCheckPoints) {
        OnLevelFail();
        return;
    }
    // Set before the rest of the win, so an opponent that arrives during the closing shot finds
    // OnLevelFail already blocked.
    RaceWon = true;
    game::GameManager* gm = GameManager.Get();
    gm->StopVehicle();
    for (GameObject* group : Opponents()) {
        // The mover is stopped while its car can still be found as active, before the group goes
        // off.
        if (GameObject* car = ActiveOpponent(group))
            if (auto* mover = car->GetComponent<packages::WaypointMover>()) mover->Stop();
        engine::SetActiveIfAlive(group, false);
    }
    ClearTheStart();
    // The numbers are distance, height, height damping and rotation damping, in the order the
    // celebration shot passes them.
    gm->SetCamAttributesTo(gm->CompCam.Get(), 5, 1, 3, 3);
    if (auto* follow = engine::FindInChildren<packages::SmoothFollow>(gm->CompCam)) {
        follow->target = HappyPassengers;
        // Turned towards them from the start of the shot.
        if (GameObject* cam = gm->CompCam.Get(); cam && HappyPassengers) {
            engine::Vector3 to =
                HappyPassengers->transform().position() - cam->transform().position();
            // A direction of almost zero length gives no usable rotation. The limit is on the
            // square, so 1e-6 means a distance of 0.001.
            if (to.SqrMagnitude() > 1e-6f)
                cam->transform().SetRotation(engine::Quaternion::LookRotation(to));
        }
    }
    if (Fade* fade = Fade::Instance()) fade->TriggerFadeInOut();
    // Waits briefly so the fade has begun before the cut-scene objects are switched.
    Invoke("CompleteTrigger", 0.2f);
}

// Does its own version of the base step: it shows this level's HappyPassengers instead of the
// manager's and hides the terminal's bus and passengers. The listener is again attached before the
// cut-scene is switched on.
void RaceLevel::CompleteTrigger() {
    game::GameManager* gm = GameManager.Get();
    if (!gm) return;
    engine::SetActiveIfAlive(gm->TerminalBusMeshes, false);
    engine::SetActiveIfAlive(gm->TerminalPassengers, false);
    if (game::UIController* hud = UIController.Get()) hud->SetControls(false);
    if (AnimCamContoller* anim = CompletionAnimation()) {
        anim->OnAnimComplete.AddListener([this] { OnCompleteAnimFinish(); }, this);
        anim->AnimLifeTime = LevelCompAnimLifeTime;
    }
    engine::SetActiveIfAlive(HappyPassengers, true);
    engine::SetActiveIfAlive(gm->LevelCompAnim, true);
}

void RaceLevel::OnLevelFail() {
    // An opponent arriving after the player does not turn a win into a loss.
    if (RaceWon || !running()) return;
    // Hidden only for a real loss, then the base stops the vehicle and shows the row's panel.
    engine::SetActiveIfAlive(FinishParking, false);
    LevelScript::OnLevelFail();
}

}  // namespace game

using game::RaceLevel;

KERBSIDE_COMPONENT(RaceLevel, "RaceLevel") {
    // Base brings in the inherited fields and operations, including CompleteTrigger, which
    // OnLevelComplete invokes by name.
    type.Base<game::CareerLevelScript>()
        .Field("Opponent_A", &RaceLevel::Opponent_A)
        .Field("AllAITires", &RaceLevel::AllAITires)
        .Field("RaceLapTime_Min", &RaceLevel::RaceLapTime_Min)
        .Field("RaceLapTime_Max", &RaceLevel::RaceLapTime_Max)
        .Field("CountDownTimertime", &RaceLevel::CountDownTimertime)
        .Field("CheckPointsParent", &RaceLevel::CheckPointsParent)
        .Field("FinishParking", &RaceLevel::FinishParking)
        .Field("HappyPassengers", &RaceLevel::HappyPassengers)
        .Field("RaceWon", &RaceLevel::RaceWon)
        .Op("OnEngineStart", &RaceLevel::OnEngineStart)
        .Op("OnRaceCountDownTimerComplete", &RaceLevel::OnRaceCountDownTimerComplete)
        .Op("TriggerTireRotation", &RaceLevel::TriggerTireRotation);
}
