#pragma once
#include <string>

namespace game {

enum class VehicleType : int { PassengerVehicle = 0, DeliveryVehicle = 1 };

// How a vehicle can be had besides buying. The member names are stored as
// text in saved progress, so they must never be renamed.
enum class VehicleRewardType : int { TryableVehicle = 0, UnlockableVehicle = 1 };

const char* VehicleRewardTypeName(VehicleRewardType t);
// Unknown text reads as TryableVehicle, the first member.
VehicleRewardType VehicleRewardTypeFromName(const std::string& name);

}  // namespace game
