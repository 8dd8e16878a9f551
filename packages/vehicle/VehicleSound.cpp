#include "packages/vehicle/VehicleSound.h"

#include "engine/reflect/TypeBuilder.h"

using packages::VehicleSound;

KERBSIDE_COMPONENT(VehicleSound, "VehicleSound") {
    type.Field("minPitch", &VehicleSound::minPitch).Field("maxPitch", &VehicleSound::maxPitch);
}
