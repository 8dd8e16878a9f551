/*
 * Flips a door between two objects, one shown when open and one when closed.
 */
#include "game/menus/SkinController.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void SkinController::ToggleDeliveryCabinetDoor() {
    // From the default false, the first call shows the open door and hides the closed one; a
    // missing object is skipped.
    cabinetOpen = !cabinetOpen;
    if (auto* open = CabinetDoorOpen.Get()) open->SetActive(cabinetOpen);
    if (auto* closed = CabinetDoorClosed.Get()) closed->SetActive(!cabinetOpen);
}

}  // namespace game

using game::SkinController;

KERBSIDE_COMPONENT(SkinController, "SkinController") {
    type.Field("CabinetDoorOpen", &SkinController::CabinetDoorOpen)
        .Field("CabinetDoorClosed", &SkinController::CabinetDoorClosed)
        .Op("ToggleDeliveryCabinetDoor", &SkinController::ToggleDeliveryCabinetDoor);
}
