#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Variant switcher of the delivery vehicle. Here only its cabinet door.
class SkinController : public engine::Component {
public:
    engine::Ref<engine::GameObject> CabinetDoorOpen;
    engine::Ref<engine::GameObject> CabinetDoorClosed;
    bool cabinetOpen = false;

    void ToggleDeliveryCabinetDoor();
};

}  // namespace game
