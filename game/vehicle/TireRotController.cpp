/*
 * Switches the RotActive flag of a list of wheels on or off together.
 */
#include "game/vehicle/TireRotController.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/vehicle/WheelsRotation.h"

namespace game {

void TireRotController::OnEnable() {
    if (startOnEnable) StartTireRot();
}

void TireRotController::StartTireRot() {
    Set(true);
}

void TireRotController::StopTireRot() {
    Set(false);
}

// Empty entries are skipped, so one missing wheel does not hold up the others. Disabling this
// component leaves the wheels as they are; only StopTireRot clears the flag.
void TireRotController::Set(bool on) {
    for (const auto& w : AllWheels)
        if (WheelsRotation* r = w.Get()) r->RotActive = on;
}

}  // namespace game

using game::TireRotController;

KERBSIDE_COMPONENT(TireRotController, "TireRotController") {
    type.Field("startOnEnable", &TireRotController::startOnEnable)
        .Field("AllWheels", &TireRotController::AllWheels)
        .Op("StartTireRot", &TireRotController::StartTireRot)
        .Op("StopTireRot", &TireRotController::StopTireRot);
}
