/*
 * Holds the scene's registry component in one file-level reference and gives it out through static
 * lookups. Awake fills that reference, so a lookup made earlier finds nothing. The same step
 * restores normal game speed and resets the per-level state, and the registration at the end sets
 * the execution order that lets this happen ahead of the components relying on it.
 */
#include "game/gameplay/ReferenceManager.h"

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/CashController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelCompleteController.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/menus/AudioController.h"
#include "game/menus/SettingsController.h"
#include "game/menus/SkinController.h"
#include "game/passengers/HappyPassengersIntantiater.h"
#include "game/passengers/PassengerInstantiater.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/EngineStarter.h"
#include "game/vehicle/FuelController.h"

namespace game {
namespace {
// Reads as empty once that component is destroyed.
engine::Ref<ReferenceManager> g_instance;
}  // namespace

ReferenceManager* ReferenceManager::Instance() {
    return g_instance.Get();
}

GameManager* ReferenceManager::CurrentGameManager() {
    ReferenceManager* refs = g_instance.Get();
    // Null has two causes here: no live registry, or a registry whose GameManager reference is
    // empty. Callers test one pointer for both.
    return refs ? refs->GameManager.Get() : nullptr;
}

void ReferenceManager::Awake() {
    // PausePressed sets the scale to 0 and leaving the level from the pause menu does not raise it
    // again, so a new gameplay scene has to start the clock itself.
    engine::Time::SetTimeScale(1);
    // The newest registry replaces the one before it, so after a scene change lookups go to the
    // new scene's components.
    g_instance = this;
    StaticVariables::Reset();
}

}  // namespace game

using game::ReferenceManager;

// Made first in its scene: the orchestrator and every gameplay component read
// Instance and the per-level state when they are made.
KERBSIDE_COMPONENT(ReferenceManager, "ReferenceManager") {
    type.ExecutionOrder(-1000)
        .Field("MainCamera", &ReferenceManager::MainCamera)
        .Field("MainCam", &ReferenceManager::MainCam)
        .Field("GameManager", &ReferenceManager::GameManager)
        .Field("UIController", &ReferenceManager::UIController)
        .Field("CashController", &ReferenceManager::CashController)
        .Field("AudioController", &ReferenceManager::AudioController)
        .Field("Timer", &ReferenceManager::Timer)
        .Field("SettingsController", &ReferenceManager::SettingsController)
        .Field("LevelCompleteController", &ReferenceManager::LevelCompleteController)
        .Field("EngineStarter", &ReferenceManager::EngineStarter)
        .Field("SpeedMeterController", &ReferenceManager::SpeedMeterController)
        .Field("MilesDrivenMeter", &ReferenceManager::MilesDrivenMeter)
        .Field("FuelController", &ReferenceManager::FuelController)
        .Field("StopController", &ReferenceManager::StopController)
        .Field("PassengerInstantiater", &ReferenceManager::PassengerInstantiater)
        .Field("HappyPassengersIntantiater", &ReferenceManager::HappyPassengersIntantiater)
        .Field("CreateAI", &ReferenceManager::CreateAI);
}
