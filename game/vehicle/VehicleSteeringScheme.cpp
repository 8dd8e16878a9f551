#include "game/vehicle/VehicleSteeringScheme.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/state/StaticVariables.h"
#include "packages/vehicle/VehicleInput.h"

namespace game {

void VehicleSteeringScheme::FixedUpdate() {
    if (auto* input = GetComponent<packages::VehicleInput>())
        input->useSteeringWheel = StaticVariables::SteeringWheel;
}

}  // namespace game

using game::VehicleSteeringScheme;

// Ahead of the input component (-10), which feeds the controller in the same step.
KERBSIDE_COMPONENT(VehicleSteeringScheme, "VehicleSteeringScheme") {
    type.ExecutionOrder(-20);
}
