#include "packages/vehicle/VehicleCamera.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace packages {

std::function<void(bool)> VehicleCamera::onModeChanged;

void VehicleCamera::ChangeCamera() {
    driverView = !driverView;
    if (onModeChanged) onModeChanged(driverView);
}

}  // namespace packages

using packages::VehicleCamera;

KERBSIDE_COMPONENT(VehicleCamera, "VehicleCamera") {
    type.Field("target", &VehicleCamera::target)
        .Field("distance", &VehicleCamera::distance)
        .Field("height", &VehicleCamera::height)
        .Field("damping", &VehicleCamera::damping)
        .Op("ChangeCamera", &VehicleCamera::ChangeCamera);
}
