#include "packages/vehicle/VehicleController.h"

#include "engine/reflect/TypeBuilder.h"

using packages::VehicleController;

KERBSIDE_COMPONENT(VehicleController, "VehicleController") {
    type.Field("maxSpeed", &VehicleController::maxSpeed)
        .Field("maxDriveForce", &VehicleController::maxDriveForce)
        .Field("maxBrakeForce", &VehicleController::maxBrakeForce);
}
