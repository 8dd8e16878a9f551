/*
 * Runs a level in two stages, first the fuel pump and then the pick-up. OnStarted shuts the
 * pick-up trigger, lowers the fuel, leaves one pump trigger working and listens for the filling to
 * complete. That event reopens the pick-up and swaps the guiding paths. The pick-up trigger
 * therefore depends on the listener being attached: nothing else here turns it on again.
 */
#include "game/levels/LevelCareer07.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/passengers/StopController.h"
#include "game/vehicle/FuelController.h"

namespace game {

LevelCareer07::LevelCareer07()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd}) {}

void LevelCareer07::OnStarted() {
    // Nobody boards before the tank is full.
    if (game::StopController* stops = StopController.Get())
        engine::SetActiveIfAlive(stops->PickUpTrigger, false);
    if (game::FuelController* fuel = FuelController.Get()) {
        fuel->OnFuelFillingComplete.AddListener([this] { OnFuelFillingComplete(); }, this);
        fuel->SetFuelValueTo(initialFuel);
        // Refusing the refill would leave the vehicle stranded at the pump.
        engine::SetActiveIfAlive(fuel->FuelFillingAskPanel_CloseBtn, false);
    }
    if (game::GameManager* gm = GameManager.Get()) {
        // The order matters: all pump triggers go off first, then the chosen one comes on. The
        // other way round would shut the working pump too.
        gm->SetAllFuelTrigger(false);
        gm->SetFuelTriggerAtIndex(FuelPumpIndex, true);
    }
    // After the shared path reset at one second, so the pick-up path ends hidden.
    Invoke("HideFuelIndicators", 2.0f);
}

void LevelCareer07::HideFuelIndicators() {
    if (const LevelSettings* s = Settings()) engine::SetActiveIfAlive(s->PathToPickUp, false);
    if (game::GameManager* gm = GameManager.Get())
        engine::SetActiveIfAlive(gm->FuelStationsIndicators, false);
}

void LevelCareer07::OnFuelFillingComplete() {
    // A fill reported when the level is not running must not open the pick-up or show an
    // objective.
    if (!running()) return;
    const LevelSettings* s = Settings();
    engine::SetActiveIfAlive(PathToFuelPump, false);
    if (s) engine::SetActiveIfAlive(s->PathToPickUp, true);
    engine::SetActiveIfAlive(FuelFillInd, false);
    if (game::StopController* stops = StopController.Get())
        engine::SetActiveIfAlive(stops->PickUpTrigger, true);
    ShowObjective(OnFuelFillCompleteInst);
}

}  // namespace game

using game::LevelCareer07;

// The name given to Invoke in OnStarted matches the HideFuelIndicators operation registered here,
// so a rename has to change both.
KERBSIDE_COMPONENT(LevelCareer07, "LevelCareer07") {
    type.Base<game::CareerLevelScript>()
        .Field("initialFuel", &LevelCareer07::initialFuel)
        .Field("FuelPumpIndex", &LevelCareer07::FuelPumpIndex)
        .Field("PathToFuelPump", &LevelCareer07::PathToFuelPump)
        .Field("FuelFillInd", &LevelCareer07::FuelFillInd)
        .Field("OnFuelFillCompleteInst", &LevelCareer07::OnFuelFillCompleteInst)
        .Op("HideFuelIndicators", &LevelCareer07::HideFuelIndicators)
        .Op("OnFuelFillingComplete", &LevelCareer07::OnFuelFillingComplete);
}
