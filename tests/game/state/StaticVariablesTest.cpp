/*
 * Pins down the string helpers and the reset behaviour of the game's static state. The first three
 * tests write no statics themselves, while the last one sets the shared fields, resets them and
 * compares what went back to zero with what survived. Because those statics outlive a test, it
 * calls ResetAllForTest before and after itself.
 */
#include "game/state/StaticVariables.h"

#include <gtest/gtest.h>

namespace {

using game::StaticVariables;

TEST(StaticVariablesTest, ToDualDigitPadsOnlySingleDigits) {
    // 9 and 10 sit on either side of the padding boundary, and 123 shows that a longer number
    // comes out whole instead of being cut to two digits.
    struct Case {
        int in;
        const char* out;
    } cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {59, "59"}, {123, "123"}};
    for (auto& c : cases) EXPECT_EQ(StaticVariables::ToDualDigit(c.in), c.out) << c.in;
}

TEST(StaticVariablesTest, PerItemKeysAreThePrefixAndThePlainIndex) {
    EXPECT_EQ(StaticVariables::Key(StaticVariables::AchievementPrefs, 10), "AchievementPrefs10");
    EXPECT_EQ(StaticVariables::Key("levelcompleteTime", 0), "levelcompleteTime0");
    EXPECT_EQ(StaticVariables::Key(StaticVariables::VehiclePrefs, 3), "VehiclePrefs3");
}

TEST(StaticVariablesTest, KeyFieldsWhoseTextDiffersFromTheirName) {
    EXPECT_EQ(StaticVariables::currentGraphicsIndexPrefs, "currentGraphicsIndex");
    EXPECT_EQ(StaticVariables::TotalRoutesOWPrefs, "TotalRoutesOW");
}

TEST(StaticVariablesTest, ResetClearsLevelStateAndKeepsTheChoice) {
    StaticVariables::ResetAllForTest();
    EXPECT_EQ(StaticVariables::levelID_analytics, 1);  // program-start value
    StaticVariables::VehicleID = 2;
    StaticVariables::LevelID = 4;
    StaticVariables::ModeID = 1;
    StaticVariables::CurrentHits = 3;
    StaticVariables::TotalHitsAllowed = 5;
    StaticVariables::isEngineStarted = true;
    StaticVariables::SteeringWheel = true;
    StaticVariables::star_2_Earned = true;
    StaticVariables::seatsAssigned = 6;
    StaticVariables::totalPassengers = 8;
    StaticVariables::LevelCashReward = 750;
    StaticVariables::CameFromGamePlay_Garage = true;
    StaticVariables::currentMusicVol = 0.3f;

    StaticVariables::Reset();

    EXPECT_EQ(StaticVariables::VehicleID, 2);
    EXPECT_EQ(StaticVariables::LevelID, 4);
    EXPECT_EQ(StaticVariables::ModeID, 1);
    // Expected to follow the kept LevelID plus one, so 4 gives 5 and not the program-start value
    // of 1.
    EXPECT_EQ(StaticVariables::levelID_analytics, 5);
    EXPECT_EQ(StaticVariables::CurrentHits, 0);
    EXPECT_EQ(StaticVariables::TotalHitsAllowed, 0);
    EXPECT_FALSE(StaticVariables::isEngineStarted);
    EXPECT_FALSE(StaticVariables::SteeringWheel);
    EXPECT_FALSE(StaticVariables::star_2_Earned);
    EXPECT_EQ(StaticVariables::seatsAssigned, 0);
    // Values each level sets itself, menu flags and settings mirrors stay.
    EXPECT_EQ(StaticVariables::totalPassengers, 8);
    EXPECT_FLOAT_EQ(StaticVariables::LevelCashReward, 750);
    EXPECT_TRUE(StaticVariables::CameFromGamePlay_Garage);
    EXPECT_FLOAT_EQ(StaticVariables::currentMusicVol, 0.3f);
    // Puts the statics back so that the vehicle and flags set here do not reach a later test in
    // the same process.
    StaticVariables::ResetAllForTest();
}

}  // namespace
