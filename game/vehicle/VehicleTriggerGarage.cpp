/*
 * Lets a garage vehicle's random driver run until the first touch of a "Stop" object, then
 * switches it off. `once` blocks repeats until the component is disabled, which restores the
 * starting state.
 */
#include "game/vehicle/VehicleTriggerGarage.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/vehicle/VehicleInput.h"
#include "packages/vehicle/VehicleRandomInput.h"

namespace game {

void VehicleTriggerGarage::OnCollisionEnter(const engine::Collision& collision) {
    if (once || !collision.gameObject || !collision.gameObject->CompareTag("Stop")) return;
    once = true;
    if (auto* random = gameObject()->GetComponentInChildren<packages::VehicleRandomInput>(true))
        random->SetEnabled(false);
}

// Restoring on the way out means the next showing begins with the driver enabled and the inputs
// reset.
void VehicleTriggerGarage::OnDisable() {
    once = false;
    if (auto* random = gameObject()->GetComponentInChildren<packages::VehicleRandomInput>(true))
        random->SetEnabled(true);
    if (auto* input = gameObject()->GetComponentInChildren<packages::VehicleInput>(true))
        input->ResetAllVehicleInputs();
}

}  // namespace game

using game::VehicleTriggerGarage;

KERBSIDE_COMPONENT(VehicleTriggerGarage, "VehicleTriggerGarage") {}
