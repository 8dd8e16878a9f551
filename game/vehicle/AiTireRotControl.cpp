/*
 * Switches tire rotation on for the listed models when the component is enabled and off through
 * StopTireRot; disabling the component does not stop them here, and empty references are skipped.
 */
#include "game/vehicle/AiTireRotControl.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/vehicle/VehicleComponents.h"

namespace game {

void AiTireRotControl::OnEnable() {
    Set(true);
}

void AiTireRotControl::StopTireRot() {
    Set(false);
}

void AiTireRotControl::Set(bool on) {
    for (const auto& m : BusModels)
        if (VehicleComponents* parts = m.Get()) parts->SetTireRotation(on);
}

}  // namespace game

using game::AiTireRotControl;

KERBSIDE_COMPONENT(AiTireRotControl, "AiTireRotControl") {
    type.Field("BusModels", &AiTireRotControl::BusModels)
        .Op("StopTireRot", &AiTireRotControl::StopTireRot);
}
