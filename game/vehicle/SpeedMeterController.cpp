#include "game/vehicle/SpeedMeterController.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/state/Modes.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/FuelController.h"
#include "packages/vehicle/VehicleController.h"

namespace game {

using SV = StaticVariables;

void SpeedMeterController::Start() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        FuelController = refs->FuelController;
        GameManager = refs->GameManager;
    }
    FetchVehicle();
    CheckFor3rdStar = true;
}

void SpeedMeterController::FetchVehicle() {
    // The orchestrator's vehicle; without an orchestrator, the one already set.
    if (game::GameManager* gm = GameManager.Get()) CurrentBus = gm->CurrentVehicle;
    engine::GameObject* bus = CurrentBus.Get();
    if (bus) VehicleController = bus->GetComponentInChildren<packages::VehicleController>(true);
}

bool SpeedMeterController::LowFuelWarningShown() const {
    // Without a fuel system there is no warning to respect.
    game::FuelController* fuel = FuelController.Get();
    engine::GameObject* warning = fuel ? fuel->LowFuelWarningPanel.Get() : nullptr;
    return warning && warning->activeInHierarchy();
}

void SpeedMeterController::Update() {
    // A vehicle made again (the change-vehicle restart) is picked up here.
    if (!VehicleController) FetchVehicle();
    packages::VehicleController* vc = VehicleController.Get();
    if (!vc) return;
    currentSpeed = vc->speed();
    game::UIController* hud = UIController.Get();
    if (hud) hud->UpdateSpeedMeter(std::fabs(currentSpeed));
    // The signed speed is compared, so reversing fast never earns the star.
    if (currentSpeed >= Star_3_EarnSpeed && !SV::star_3_Earned && CheckFor3rdStar &&
        CurrentModeInfo().speedStar) {
        SV::star_3_Earned = true;
        if (hud && !LowFuelWarningShown())
            engine::SetActiveIfAlive(hud->SpeedStarEarnedPanel, true);
    }
}

}  // namespace game

using game::SpeedMeterController;

KERBSIDE_COMPONENT(SpeedMeterController, "SpeedMeterController") {
    type.Field("CheckFor3rdStar", &SpeedMeterController::CheckFor3rdStar)
        .Field("Star_3_EarnSpeed", &SpeedMeterController::Star_3_EarnSpeed);
}
