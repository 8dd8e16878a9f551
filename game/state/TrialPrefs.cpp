/*
 * Ends a vehicle's free trial by zeroing the stored flag for the current VehicleID, under one of
 * two key prefixes picked by the mode.
 */
#include "game/state/TrialPrefs.h"

#include "engine/prefs/Prefs.h"
#include "game/state/Modes.h"
#include "game/state/StaticVariables.h"

namespace game {

using SV = StaticVariables;

namespace {
bool DeliveryMode() {
    return CurrentModeInfo().vehicles == VehicleType::DeliveryVehicle;
}
}  // namespace

void TrialPrefs::ClearTrialFlag() {
    const std::string& prefix = DeliveryMode() ? SV::VehicleTrialPrefsDV : SV::VehicleTrialPrefsPV;
    engine::Prefs::SetInt(SV::Key(prefix, SV::VehicleID), 0);
}

void TrialPrefs::ClearAndRestoreVehicle() {
    // The flag's key is built from VehicleID, so this must run before VehicleID is overwritten
    // below.
    ClearTrialFlag();
    const std::string& last =
        DeliveryMode() ? SV::LastSelectedDeliveryVehicle : SV::LastSelectedVehicle;
    SV::VehicleID = engine::Prefs::GetInt(last, 0);
}

}  // namespace game
