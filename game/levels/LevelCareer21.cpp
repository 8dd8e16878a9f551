/*
 * Runs a level whose shared hit counter starts full and stands for health. Creation loads the
 * counter and shows it on the HUD, the objective panel's OK button opens damage intake, and the
 * end of the intro switches the chasing car on. Each ending does one step of its own and then
 * hands over to the shared level script.
 */
#include "game/levels/LevelCareer21.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/EngineStarter.h"

namespace game {

using SV = StaticVariables;

LevelCareer21::LevelCareer21()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::AtCreation,
                                 .seatedPassengers = true,
                                 .completion = LevelRow::Completion::Celebration,
                                 .failReason = LevelRow::FailReason::VehicleDamaged}) {}

void LevelCareer21::OnCreated() {
    if (ReferenceManager* refs = ReferenceManagerInstance.Get())
        EngineStarter = refs->EngineStarter;
    // The check only logs: a template value of 0 still goes into the counter below.
    if (totalDamageTakes < 1)
        engine::Log::Error(TypeName() + " on '" + gameObject()->name +
                           "': totalDamageTakes must be at least 1, not " +
                           std::to_string(totalDamageTakes));
    // Here the hit counter holds the health that is left.
    SV::CurrentHits = totalDamageTakes;
    // The counter is set before this, so the panel comes up with the starting health, 10 by
    // default.
    if (game::UIController* hud = UIController.Get()) {
        hud->UpdateDamageCounter();
        engine::SetActiveIfAlive(hud->DamagePanel, true);
    }
}

void LevelCareer21::OnStarted() {
    game::UIController* hud = UIController.Get();
    auto* ok = hud && hud->ObjectivePanelOKBtn
                   ? hud->ObjectivePanelOKBtn->GetComponent<engine::Button>()
                   : nullptr;
    // Without a HUD or its OK button no listener is added, and this script then opens damage
    // intake only through the registered op.
    if (ok)
        ok->onClick.AddListener(
            [this] {
                // The starter is looked up at the click, so damage intake opens even when there is
                // none.
                if (game::EngineStarter* starter = EngineStarter.Get()) starter->TriggeCamLerp();
                AllowDamageIntake();
            },
            this);
}

void LevelCareer21::OnIntroEnded() {
    // It sets off once the bus is the player's: against the bus held through
    // the intro it would drive into it (two held bodies do not touch).
    engine::SetActiveIfAlive(GangsterBike, true);
}

void LevelCareer21::AllowDamageIntake() {
    SV::AllowHitDamage = true;
}

void LevelCareer21::OnLevelComplete() {
    // When the level is not running the whole step is skipped, the shared completion included.
    if (!running()) return;
    engine::SetActiveIfAlive(GangsterBike, false);
    CareerLevelScript::OnLevelComplete();
}

void LevelCareer21::OnLevelFail() {
    if (!running()) return;
    // Mutes the source on the script's own object, if it has one, before the shared fail sequence
    // starts.
    if (auto* own = GetComponent<engine::AudioSource>()) own->SetMute(true);
    CareerLevelScript::OnLevelFail();
}

}  // namespace game

using game::LevelCareer21;

KERBSIDE_COMPONENT(LevelCareer21, "LevelCareer21") {
    type.Base<game::CareerLevelScript>()
        .Field("GangsterBike", &LevelCareer21::GangsterBike)
        .Field("totalDamageTakes", &LevelCareer21::totalDamageTakes)
        .Op("AllowDamageIntake", &LevelCareer21::AllowDamageIntake);
}
