/*
 * Switches the vehicle's wheel rotators as a group and registers its references, so that other
 * scripts can read them from one component.
 */
#include "game/vehicle/VehicleComponents.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void VehicleComponents::SetTireRotation(bool state) {
    // Only the enabled state changes and the list stays as it is, so the rotators can be switched
    // back later.
    for (auto& tire : AllAITires)
        if (packages::AutoMoveAndRotate* r = tire.Get()) r->SetEnabled(state);
}

}  // namespace game

using game::VehicleComponents;

KERBSIDE_COMPONENT(VehicleComponents, "VehicleComponents") {
    // These strings name the fields in scene data, so a renamed member has to keep its string.
    type.Field("StartSmokeParticles", &VehicleComponents::StartSmokeParticles)
        .Field("SmokeParticles", &VehicleComponents::SmokeParticles)
        .Field("FuelTankOpening", &VehicleComponents::FuelTankOpening)
        .Field("PoliceAlertObject", &VehicleComponents::PoliceAlertObject)
        .Field("PoliceManCamTarget", &VehicleComponents::PoliceManCamTarget)
        .Field("FailCamTarget", &VehicleComponents::FailCamTarget)
        .Field("ParkFinishParticlePos", &VehicleComponents::ParkFinishParticlePos)
        .Field("TowAnchor_Y", &VehicleComponents::TowAnchor_Y)
        .Field("TowAnchor_Z", &VehicleComponents::TowAnchor_Z)
        .Field("AllAITires", &VehicleComponents::AllAITires)
        .Op("SetTireRotation", &VehicleComponents::SetTireRotation);
}
