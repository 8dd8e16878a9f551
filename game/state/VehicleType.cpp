/*
 * Converts the reward type to and from its stored text; both functions must spell
 * UnlockableVehicle alike, or it reads back as TryableVehicle.
 */
#include "game/state/VehicleType.h"

namespace game {

const char* VehicleRewardTypeName(VehicleRewardType t) {
    return t == VehicleRewardType::UnlockableVehicle ? "UnlockableVehicle" : "TryableVehicle";
}

VehicleRewardType VehicleRewardTypeFromName(const std::string& name) {
    return name == "UnlockableVehicle" ? VehicleRewardType::UnlockableVehicle
                                       : VehicleRewardType::TryableVehicle;
}

}  // namespace game
