/*
 * Publishes the six members of a data-only component to the engine's reflection, each under its
 * own name; the class has no methods, so choosing and applying a variant happens in whatever code
 * reads it.
 */
#include "game/vehicle/DeliveryRickshawProperties.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

using game::DeliveryRickshawProperties;

KERBSIDE_COMPONENT(DeliveryRickshawProperties, "DeliveryRickshawProperties") {
    type.Field("Name", &DeliveryRickshawProperties::Name)
        .Field("Index", &DeliveryRickshawProperties::Index)
        .Field("SkinMaterial", &DeliveryRickshawProperties::SkinMaterial)
        .Field("MaxSpeed", &DeliveryRickshawProperties::MaxSpeed)
        .Field("FuelTank", &DeliveryRickshawProperties::FuelTank)
        .Field("FuelTankOpening", &DeliveryRickshawProperties::FuelTankOpening);
}
