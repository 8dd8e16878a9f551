/*
 * Prepares a level guarded by police: it marks the vehicle's trigger for the policeman and ties
 * the start of the fail cut-scene to OnFailAnimStart, which each concrete level supplies. The
 * guards are switched as a group.
 */
#include "game/levels/CheckPostPoliceLevel.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/vehicle/VehicleTrigger.h"

namespace game {

// Defined although pure virtual, since derived destructors call it.
CheckPostPoliceLevel::~CheckPostPoliceLevel() = default;

void CheckPostPoliceLevel::OnCreated() {
    if (engine::GameObject* vehicle = CurrentVehicle.Get())
        if (auto* trigger = vehicle->GetComponentInChildren<VehicleTrigger>(true))
            trigger->IsPoliceManTriggerd = true;
    // The reference is taken before the listener is added; without a fail animation, no listener
    // is added here.
    LevelFailAnimCamContoller = FailAnimation();
    if (AnimCamContoller* fail = LevelFailAnimCamContoller.Get())
        fail->OnAnimStart.AddListener([this] { OnFailAnimStart(); }, this);
}

void CheckPostPoliceLevel::SetAllCheckPostGuards(bool state) {
    for (const ObjectRef& guard : CheckPostGuards) engine::SetActiveIfAlive(guard, state);
}

}  // namespace game

using game::CheckPostPoliceLevel;

KERBSIDE_COMPONENT(CheckPostPoliceLevel, "CheckPostPoliceLevel") {
    type.Base<game::CareerLevelScript>()
        .Field("CheckPostGuards", &CheckPostPoliceLevel::CheckPostGuards)
        .Field("LevelFailAnimCamContoller", &CheckPostPoliceLevel::LevelFailAnimCamContoller)
        .Op("SetAllCheckPostGuards", &CheckPostPoliceLevel::SetAllCheckPostGuards);
}
