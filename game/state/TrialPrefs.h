#pragma once

namespace game {

// The free trial of a vehicle lasts one entry into the gameplay scene; these
// are the two halves of ending it, shared by every place that does.
class TrialPrefs {
public:
    // Writes 0 to the current vehicle's trial flag (delivery family in the Delivery mode).
    static void ClearTrialFlag();
    // ClearTrialFlag, then VehicleID goes back to the last vehicle the player confirmed.
    static void ClearAndRestoreVehicle();
};

}  // namespace game
