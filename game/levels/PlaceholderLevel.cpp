/*
 * Runs a minimal level in a single Start: it places the vehicle, holds it until the engine
 * starter's event, shows the objective and starts the timer. It works directly on the registry's
 * objects and does not use the LevelScript sequence.
 */
#include "game/levels/PlaceholderLevel.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/state/Modes.h"
#include "game/vehicle/EngineStarter.h"

namespace game {

void PlaceholderLevel::Start() {
    ReferenceManager* refs = ReferenceManager::Instance();
    GameManager* gm = ReferenceManager::CurrentGameManager();
    // Without a registry or a manager nothing is set up, and started stays false.
    if (!refs || !gm) return;
    if (StartPos) gm->SetVehiclePosition(StartPos.Get());
    // Engine off: the vehicle waits, held in place, for the engine button.
    gm->StopVehicle();
    if (EngineStarter* starter = refs->EngineStarter.Get()) {
        starter->OnEngineStartEvent.AddListener(
            [] {
                if (GameManager* g = ReferenceManager::CurrentGameManager()) g->ResumeVehicle();
            },
            this);
    } else {
        // Undoes the hold above at once; otherwise the vehicle could never move.
        gm->ResumeVehicle();  // no way to start an engine in this scene
    }
    if (UIController* hud = refs->UIController.Get()) {
        // No intro here: nothing for the skip button to skip.
        engine::SetActiveIfAlive(hud->AnimSkipButton, false);
        hud->ShowObjectivePanel(Objective, ObjectiveDelay);
        const ModeInfo& mode = CurrentModeInfo();
        // 2:30 gives 150 and counts as timed; 0:00 gives 0 and means no limit. The timer also
        // needs a mode that runs a clock.
        const bool timed = Minutes * 60 + Seconds > 0;
        if (mode.clock && timed) hud->SetAndStartTimer(Minutes, Seconds);
        if (!mode.clock && timed)
            engine::Log::Warning(gameObject()->name + ": mode " + mode.name +
                                 " runs no clock; the level's time limit is not used");
    }
    // Set last, once the whole set-up is done.
    started = true;
    engine::Log::Info("level running: " + gameObject()->name);
}

}  // namespace game

using game::PlaceholderLevel;

KERBSIDE_COMPONENT(PlaceholderLevel, "PlaceholderLevel") {
    type.Field("StartPos", &PlaceholderLevel::StartPos)
        .Field("Objective", &PlaceholderLevel::Objective)
        .Field("Minutes", &PlaceholderLevel::Minutes)
        .Field("Seconds", &PlaceholderLevel::Seconds)
        .Field("ObjectiveDelay", &PlaceholderLevel::ObjectiveDelay);
}
