/*
 * Fails the level when the player's vehicle stays outside this trigger volume for too long.
 * OnTriggerExit sets AllowTimer, Update then runs TotalRejoinTime down, and OnTriggerEnter stops
 * the clock and refills it. FailLevel is reached either from the clock or from the number of
 * exits. Awake has to come first, because it keeps the scene's TotalRejoinTime in initialtime
 * before an exit or the clock changes it.
 */
#include "game/vehicle/ConvoyTriggerControl.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelScript.h"
#include "game/presentation/Fade.h"

namespace game {

void ConvoyTriggerControl::Awake() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
    }
    AllowTimer = false;
    leftCounter = 0;
    // Assigned here over the declared default. Neither this nor FromSecondtime_Rejointime is a
    // registered field, so a new value has to be set in this method.
    TotalRejoinChances = 10000;
    initialtime = TotalRejoinTime;
    FromSecondtime_Rejointime = 6;
}

void ConvoyTriggerControl::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    leftCounter += 1;
    // The exit that brings the count up to the limit, here the 10000th, fails the level at once
    // with no countdown.
    if (leftCounter == TotalRejoinChances) {
        if (Fade* f = Fade::Instance()) f->TriggerFadeInOut();
        engine::SetActiveIfAlive(TriggerMesh, false);
        FailLevel();
    } else {
        // With a scene value of 10, the first exit counts down from 10 and re-entry puts 10 back;
        // the second exit then overwrites it with 6, as does each later one that starts a
        // countdown.
        if (leftCounter >= 2) TotalRejoinTime = FromSecondtime_Rejointime;
        AllowTimer = true;
        ShowRejoinPanel(true);
    }
    SetMarkerColour(LeftColor);
    engine::SetActiveIfAlive(ArrowInd, true);
    // With Delay set, the event still goes out if the vehicle has come back in meanwhile, as
    // OnTriggerEnter does not cancel the call.
    if (Delay)
        Invoke("RaiseTriggerExitWithPlayer", Delay_time);
    else
        RaiseTriggerExitWithPlayer();
}

void ConvoyTriggerControl::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    AllowTimer = false;
    TotalRejoinTime = initialtime;
    ShowRejoinPanel(false);
    SetMarkerColour(NormalColor);
    engine::SetActiveIfAlive(ArrowInd, false);
}

void ConvoyTriggerControl::Update() {
    if (!AllowTimer) return;
    TotalRejoinTime -= engine::Time::deltaTime();
    // Rounded down, so 5.9 s left reads 5 and the last second reads 0, during which the vehicle
    // can still rejoin.
    if (game::UIController* hud = UIController.Get())
        engine::SetTextIfAlive(hud->RejoinConvoytimer_Txt,
                               std::to_string(static_cast<int>(std::floor(TotalRejoinTime))));
    if (TotalRejoinTime < 0) {
        // Cleared so that the next Update returns early and does not fail the level a second time.
        AllowTimer = false;
        ShowRejoinPanel(false);
        FailLevel();
    }
}

void ConvoyTriggerControl::FailLevel() {
    // The convoy moves on with the volume; over a stopped bus it would fail the level again.
    if (auto* volume = GetComponent<engine::Collider>()) volume->SetEnabled(false);
    game::LevelScript* level = Level17.Get();
    if (!level)
        if (game::GameManager* gm = GameManager.Get())
            level = engine::FindInChildren<game::LevelScript>(gm->CurrentLevel);
    if (level) level->OnLevelFail();
}

void ConvoyTriggerControl::SetMarkerColour(const engine::Color& c) {
    if (engine::ParticleSystem* marker = PosInConvoyInd.Get()) marker->startColor = c;
}

void ConvoyTriggerControl::ShowRejoinPanel(bool shown) {
    if (game::UIController* hud = UIController.Get())
        engine::SetActiveIfAlive(hud->RejoinConvoyInstPanel, shown);
}

}  // namespace game

using game::ConvoyTriggerControl;

// The op name matches the string OnTriggerExit passes to Invoke, so the two have to be renamed
// together.
KERBSIDE_COMPONENT(ConvoyTriggerControl, "ConvoyTriggerControl") {
    type.Field("Level17", &ConvoyTriggerControl::Level17)
        .Field("TriggerMesh", &ConvoyTriggerControl::TriggerMesh)
        .Field("Delay", &ConvoyTriggerControl::Delay)
        .Field("Delay_time", &ConvoyTriggerControl::Delay_time)
        .Field("TotalRejoinTime", &ConvoyTriggerControl::TotalRejoinTime)
        .Field("PosInConvoyInd", &ConvoyTriggerControl::PosInConvoyInd)
        .Field("NormalColor", &ConvoyTriggerControl::NormalColor)
        .Field("LeftColor", &ConvoyTriggerControl::LeftColor)
        .Field("ArrowInd", &ConvoyTriggerControl::ArrowInd)
        .Field("OnTriggerExitWithPlayer", &ConvoyTriggerControl::OnTriggerExitWithPlayer)
        .Op("RaiseTriggerExitWithPlayer", &ConvoyTriggerControl::RaiseTriggerExitWithPlayer);
}
