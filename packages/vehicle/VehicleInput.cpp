#include "packages/vehicle/VehicleInput.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/vehicle/VehicleController.h"

namespace packages {

void VehicleInput::ResetAllVehicleInputs() {
    steerLeft = steerRight = throttle = brake = 0;
    steeringWheelInput = 0;
    VehicleController* c = controller.Get();
    if (!c) c = GetComponent<VehicleController>();
    if (c) c->ClearInputs();
}

void VehicleInput::GiveInitialBusInputs() { throttle = 1; }

void VehicleInput::SteerInput(float value) { steeringWheelInput = value; }

}  // namespace packages

using packages::VehicleInput;

KERBSIDE_COMPONENT(VehicleInput, "VehicleInput") {
    type.Field("useSteeringWheel", &VehicleInput::useSteeringWheel)
        .Field("controller", &VehicleInput::controller)
        .Op("ResetAllVehicleInputs", &VehicleInput::ResetAllVehicleInputs)
        .Op("GiveInitialBusInputs", &VehicleInput::GiveInitialBusInputs)
        .Op("SteerInput", &VehicleInput::SteerInput);
}
