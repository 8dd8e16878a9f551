/*
 * Checks that ending a vehicle trial clears the stored flag for the current mode and vehicle, and
 * that the restoring variant also puts back a remembered vehicle. The flag's key combines a
 * family, PV or DV, chosen by ModeID, with VehicleID, so the flag checks set both statics before
 * the call.
 */
#include "game/state/TrialPrefs.h"

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/state/StaticVariables.h"
#include "support/GameFixture.h"

namespace {

using engine::Prefs;
using game::StaticVariables;

class TrialPrefsTest : public testing_support::GameFixture {};

TEST_F(TrialPrefsTest, ClearingUsesTheFamilyOfTheMode) {
    // Both families hold a flag for vehicle 2, so clearing the wrong one would show.
    Prefs::SetInt("VehicleTrialPrefsPV2", 1);
    Prefs::SetInt("VehicleTrialPrefsDV2", 1);
    StaticVariables::VehicleID = 2;
    StaticVariables::ModeID = 0;
    game::TrialPrefs::ClearTrialFlag();
    EXPECT_EQ(Prefs::GetInt("VehicleTrialPrefsPV2"), 0);
    EXPECT_EQ(Prefs::GetInt("VehicleTrialPrefsDV2"), 1);
    StaticVariables::ModeID = 4;
    game::TrialPrefs::ClearTrialFlag();
    EXPECT_EQ(Prefs::GetInt("VehicleTrialPrefsDV2"), 0);
    EXPECT_EQ(StaticVariables::VehicleID, 2);  // this half keeps the vehicle
}

TEST_F(TrialPrefsTest, RestoringGoesBackToTheLastConfirmedVehicle) {
    Prefs::SetInt("LastSelectedVehicle", 1);
    Prefs::SetInt("LastSelectedDeliveryVehicle", 3);
    // In row three, mode 4 with vehicle 5 clears VehicleTrialPrefsDV5 and then takes 3 from
    // LastSelectedDeliveryVehicle. The key depends on the trial vehicle, so it has to be formed
    // before VehicleID is overwritten.
    struct Case {
        int mode, trialVehicle, restored;
        const char* flag;
    } cases[] = {{0, 2, 1, "VehicleTrialPrefsPV2"},
                 {2, 2, 1, "VehicleTrialPrefsPV2"},
                 {4, 5, 3, "VehicleTrialPrefsDV5"}};
    for (auto& c : cases) {
        Prefs::SetInt(c.flag, 1);
        StaticVariables::ModeID = c.mode;
        StaticVariables::VehicleID = c.trialVehicle;
        game::TrialPrefs::ClearAndRestoreVehicle();
        EXPECT_EQ(Prefs::GetInt(c.flag), 0) << c.flag;
        EXPECT_EQ(StaticVariables::VehicleID, c.restored) << "mode " << c.mode;
    }
}

TEST_F(TrialPrefsTest, RestoringWithNoConfirmedVehicleGivesTheFirst) {
    StaticVariables::VehicleID = 2;
    game::TrialPrefs::ClearAndRestoreVehicle();
    EXPECT_EQ(StaticVariables::VehicleID, 0);
}

}  // namespace
