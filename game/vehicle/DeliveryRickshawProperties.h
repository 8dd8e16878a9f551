#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
}

namespace game {

// One colour variant of the delivery vehicle, as the garage's skin switcher
// reads it: its skin, its top speed (copied into the vehicle controller when
// the variant is chosen) and the fuel tank pieces shown for it.
class DeliveryRickshawProperties : public engine::Component {
public:
    std::string Name;
    int Index = 0;
    engine::MaterialRef SkinMaterial;
    float MaxSpeed = 0;  // km/h, the vehicle controller's unit
    engine::Ref<engine::GameObject> FuelTank;
    engine::Ref<engine::GameObject> FuelTankOpening;
};

}  // namespace game
