#pragma once
#include <string>

namespace game {

// Run state shared by every scene for the whole run of the program, and the
// names of the saved-progress keys. Nothing here is saved: it starts at its
// defaults each time the program starts.
class StaticVariables {
public:
    // ---- the player's choice
    static int VehicleID;
    static int LevelID;
    static int ModeID;
    static int levelID_analytics;

    // ---- per-level state (Reset clears these)
    static bool isEngineStarted;
    static bool BrakesFailed;
    static bool SteeringWheel;
    static bool DriverCam;
    static bool AllowHitDamage;
    static bool GetOutInitPosAssigned;
    static bool FrontSeatsAssigned;
    static bool AllSeatsFilled;
    static bool AnOWRoutePicked;
    static int passengersSeated;
    static bool AllPassengersSeated;
    static int CurrentRouteCounter;
    static int seatsAssigned;
    static bool star_1_Earned;
    static bool star_2_Earned;
    static bool star_3_Earned;
    static int TotalHitsAllowed;
    static int CurrentHits;
    static int currentCheckPoints;
    static int CurrentCoins;
    static bool isBonusLevel;

    // ---- set by each level before use (Reset leaves them)
    static int totalPassengers;
    static int totalCheckPoints;
    static int TotalCoins;
    static int CashPerCoin;
    static float LevelCashReward;
    static float initialTotalLevelTime;
    static int TotalRoutesOpenWorld;

    // ---- menu return flags and other run-wide values
    static bool CameFromGamePlay_Next_ModeDone;
    static bool CameFromGamePlay_Garage;
    static bool ShowPrivacyPolicy;
    static int StartModeId;

    // ---- settings mirrors
    static int currentControlid;
    static float currentMusicVol;
    static float currentSoundVol;
    static int currentGraphicsIndex;

    // ---- saved-progress key names (see docs/ARCHITECTURE.md for the key table)
    static const std::string LevelsPrefs;
    static const std::string LevelsParkingPrefs;
    static const std::string LevelsDeliveryPrefs;
    static const std::string LevelTrialAwardedPrefs;
    static const std::string VehiclePrefs;
    static const std::string LastSelectedVehicle;
    static const std::string VehicleRewardTypePV;
    static const std::string VidsToWatchToUnlockPV;
    static const std::string VidsWatchedToUnlockPV;
    static const std::string VehicleTrialPrefsPV;
    static const std::string AchievementPrefs;
    static const std::string AchievementClaimedPrefs;
    static const std::string TotalFuelTanksFilled;
    static const std::string TotalObstaclesHit;
    static const std::string VehiclePrefsDelivery;
    static const std::string LastSelectedDeliveryVehicle;
    static const std::string VehicleRewardTypeDV;
    static const std::string VidsToWatchToUnlockDV;
    static const std::string VidsWatchedToUnlockDV;
    static const std::string VehicleTrialPrefsDV;
    static const std::string CashPrefs;
    static const std::string ControlIdPrefs;
    static const std::string MusicVolPrefs;
    static const std::string SoundVolPrefs;
    static const std::string currentGraphicsIndexPrefs;
    static const std::string TotalRoutesOWPrefs;
    static const std::string TotalMilesDriven;

    // Clears the per-level state when a gameplay scene starts; keeps the
    // choice, menu flags, settings mirrors and the values levels set themselves.
    static void Reset();
    // Everything back to program-start values (tests start from here).
    static void ResetAllForTest();

    // "00".."09" for 0..9, plain digits above.
    static std::string ToDualDigit(int x);
    // A per-item key: prefix immediately followed by the decimal index.
    static std::string Key(const std::string& prefix, int index);
};

}  // namespace game
