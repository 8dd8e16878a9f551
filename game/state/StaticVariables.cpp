/*
 * Defines the run-wide state, the names of the saved-progress keys and the two resets. The
 * variables are plain statics that other code reads and writes directly, so a value lasts across
 * scenes until something overwrites it. Reset clears what belongs to one level, and
 * ResetAllForTest calls it and then clears the rest by hand, so a new variable has to be added to
 * the right one. The save itself is not touched here; code such as PlayersPrefs passes these names
 * to Prefs.
 */
#include "game/state/StaticVariables.h"

namespace game {

int StaticVariables::VehicleID = 0;
int StaticVariables::LevelID = 0;
int StaticVariables::ModeID = 0;
// Starts at 1 because it is LevelID counted from one, the same relation Reset restores.
int StaticVariables::levelID_analytics = 1;

bool StaticVariables::isEngineStarted = false;
bool StaticVariables::BrakesFailed = false;
bool StaticVariables::SteeringWheel = false;
bool StaticVariables::DriverCam = false;
bool StaticVariables::AllowHitDamage = false;
bool StaticVariables::GetOutInitPosAssigned = false;
bool StaticVariables::FrontSeatsAssigned = false;
bool StaticVariables::AllSeatsFilled = false;
bool StaticVariables::AnOWRoutePicked = false;
int StaticVariables::passengersSeated = 0;
bool StaticVariables::AllPassengersSeated = false;
int StaticVariables::CurrentRouteCounter = 0;
int StaticVariables::seatsAssigned = 0;
bool StaticVariables::star_1_Earned = false;
bool StaticVariables::star_2_Earned = false;
bool StaticVariables::star_3_Earned = false;
int StaticVariables::TotalHitsAllowed = 0;
int StaticVariables::CurrentHits = 0;
int StaticVariables::currentCheckPoints = 0;
int StaticVariables::CurrentCoins = 0;
bool StaticVariables::isBonusLevel = false;

int StaticVariables::totalPassengers = 0;
int StaticVariables::totalCheckPoints = 0;
int StaticVariables::TotalCoins = 0;
int StaticVariables::CashPerCoin = 0;
float StaticVariables::LevelCashReward = 0;
float StaticVariables::initialTotalLevelTime = 0;
int StaticVariables::TotalRoutesOpenWorld = 0;

bool StaticVariables::CameFromGamePlay_Next_ModeDone = false;
bool StaticVariables::CameFromGamePlay_Garage = false;
bool StaticVariables::ShowPrivacyPolicy = false;
int StaticVariables::StartModeId = 0;

// These four start at zero whatever the save holds, so they say nothing about the player's
// settings until those are copied in. The saved music volume, for one, defaults to 0.17.
int StaticVariables::currentControlid = 0;
float StaticVariables::currentMusicVol = 0;
float StaticVariables::currentSoundVol = 0;
int StaticVariables::currentGraphicsIndex = 0;

// The text is what identifies a value in the save. Change it and existing progress is no longer
// found, so MakeAllPrefs would start that key again from its default. The mode table keeps the
// addresses of the three level keys, not copies of their text.
const std::string StaticVariables::LevelsPrefs = "LevelsPrefs";
const std::string StaticVariables::LevelsParkingPrefs = "LevelsParkingPrefs";
const std::string StaticVariables::LevelsDeliveryPrefs = "LevelsDeliveryPrefs";
const std::string StaticVariables::LevelTrialAwardedPrefs = "LevelTrialAwardedPrefs";
const std::string StaticVariables::VehiclePrefs = "VehiclePrefs";
const std::string StaticVariables::LastSelectedVehicle = "LastSelectedVehicle";
const std::string StaticVariables::VehicleRewardTypePV = "VehicleRewardTypePV";
const std::string StaticVariables::VidsToWatchToUnlockPV = "VidsToWatchToUnlockPV";
const std::string StaticVariables::VidsWatchedToUnlockPV = "VidsWatchedToUnlockPV";
const std::string StaticVariables::VehicleTrialPrefsPV = "VehicleTrialPrefsPV";
const std::string StaticVariables::AchievementPrefs = "AchievementPrefs";
const std::string StaticVariables::AchievementClaimedPrefs = "AchievementClaimedPrefs";
const std::string StaticVariables::TotalFuelTanksFilled = "TotalFuelTanksFilled";
const std::string StaticVariables::TotalObstaclesHit = "TotalObstaclesHit";
// Begins with the same text as VehiclePrefs, but the keys cannot clash: Key puts the index
// straight after the prefix, giving "VehiclePrefs3" and "VehiclePrefsDelivery3".
const std::string StaticVariables::VehiclePrefsDelivery = "VehiclePrefsDelivery";
const std::string StaticVariables::LastSelectedDeliveryVehicle = "LastSelectedDeliveryVehicle";
const std::string StaticVariables::VehicleRewardTypeDV = "VehicleRewardTypeDV";
const std::string StaticVariables::VidsToWatchToUnlockDV = "VidsToWatchToUnlockDV";
const std::string StaticVariables::VidsWatchedToUnlockDV = "VidsWatchedToUnlockDV";
const std::string StaticVariables::VehicleTrialPrefsDV = "VehicleTrialPrefsDV";
const std::string StaticVariables::CashPrefs = "CashPrefs";
const std::string StaticVariables::ControlIdPrefs = "ControlIdPrefs";
const std::string StaticVariables::MusicVolPrefs = "MusicVolPrefs";
const std::string StaticVariables::SoundVolPrefs = "SoundVolPrefs";
// This text and the next lack the Prefs ending of their variable names, so search the save for the
// text, not the variable.
const std::string StaticVariables::currentGraphicsIndexPrefs = "currentGraphicsIndex";
const std::string StaticVariables::TotalRoutesOWPrefs = "TotalRoutesOW";
const std::string StaticVariables::TotalMilesDriven = "TotalMilesDriven";

void StaticVariables::Reset() {
    AnOWRoutePicked = false;
    passengersSeated = 0;
    AllPassengersSeated = false;
    isBonusLevel = false;
    BrakesFailed = false;
    GetOutInitPosAssigned = false;
    FrontSeatsAssigned = false;
    AllSeatsFilled = false;
    AllowHitDamage = false;
    isEngineStarted = false;
    // Cleared even though currentControlid keeps the chosen scheme, so the flag has to be set
    // again after a reset, as PlayersPrefs::SaveControlScheme does.
    SteeringWheel = false;
    DriverCam = false;
    TotalHitsAllowed = 0;
    CurrentHits = 0;
    currentCheckPoints = 0;
    CurrentCoins = 0;
    CurrentRouteCounter = 0;
    seatsAssigned = 0;
    star_1_Earned = false;
    star_2_Earned = false;
    star_3_Earned = false;
    // Reads LevelID, so the level must be chosen before Reset runs; LevelID 4 gives 5.
    levelID_analytics = LevelID + 1;
}

void StaticVariables::ResetAllForTest() {
    Reset();
    VehicleID = LevelID = ModeID = 0;
    // Needed after Reset, which worked from the old LevelID: with level 6 still chosen it left 7
    // here.
    levelID_analytics = 1;
    totalPassengers = totalCheckPoints = TotalCoins = CashPerCoin = 0;
    LevelCashReward = initialTotalLevelTime = 0;
    TotalRoutesOpenWorld = 0;
    CameFromGamePlay_Next_ModeDone = CameFromGamePlay_Garage = ShowPrivacyPolicy = false;
    StartModeId = 0;
    currentControlid = 0;
    currentMusicVol = currentSoundVol = 0;
    currentGraphicsIndex = 0;
}

std::string StaticVariables::ToDualDigit(int x) {
    // Pads to two digits but never cuts: 5 gives "05", 10 gives "10" and 123 stays "123".
    if (x > 9) return std::to_string(x);
    return "0" + std::to_string(x);
}

std::string StaticVariables::Key(const std::string& prefix, int index) {
    // There is no separator, so a prefix should not end in a digit: "A1" with 2 and "A" with 12
    // would both give "A12".
    return prefix + std::to_string(index);
}

}  // namespace game
