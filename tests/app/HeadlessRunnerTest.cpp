/*
 * Runs app::RunHeadless inside the test process and judges it by its return code, the text it
 * writes to a stream and the save file it leaves. Options are set directly on a CommandLine, so
 * the parser and its refusals play no part. The tests start from an empty data folder, but runs
 * within one test share that folder, which lets a second run meet the first one's save.
 */
#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/SaveCommand.h"
#include "game/state/StaticVariables.h"
#include "support/TempDir.h"

namespace {

class HeadlessRunnerTest : public ::testing::Test {
protected:
    // Static variables outlive a run in the same process, so without this a test could start from
    // values that an earlier one left.
    void SetUp() override { game::StaticVariables::ResetAllForTest(); }
    testing_support::TempDir data_;
    // The base options name no mode, which makes the run go through all five; tests narrow it by
    // setting modes.
    app::CommandLine Options() {
        app::CommandLine cl;
        cl.headless = true;
        cl.dataDir = data_.path();
        cl.seconds = 0.5f;
        return cl;
    }
};

TEST_F(HeadlessRunnerTest, BuildsTheGameplaySceneInEveryMode) {
    std::ostringstream out;
    EXPECT_EQ(app::RunHeadless(Options(), out), 0) << out.str();
    std::string text = out.str();
    for (const char* line :
         {"mode 0 (Career): level built - vehicle CityBus, level LevelCareer01 (1 of 30)",
          "mode 1 (Parking): level built - vehicle CityBus, level ParkingLevel (1 of 40)",
          "mode 2 (Free): level built", "mode 3 (OpenWorld): level built",
          "mode 4 (Delivery): level built - vehicle DeliveryTukTuk", "all modes built"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
}

// Compares the save at two moments: as printed when the menu opened, and as read from the file
// after the run had ended. The comparison is exact, so an extra, missing or misplaced key fails
// it.
TEST_F(HeadlessRunnerTest, StartupAloneLeavesExactlyTheNewPlayerKeysAndRepeatsChangeNothing) {
    app::CommandLine cl = Options();
    cl.stopAtMenu = true;
    std::ostringstream out;
    ASSERT_EQ(app::RunHeadless(cl, out), 0) << out.str();
    const std::string marker = "saved progress when the menu opened:\n";
    // Must hold before the text is cut: adding to npos would wrap round to a wrong position. All
    // that follows the marker counts as the dump.
    ASSERT_NE(out.str().find(marker), std::string::npos) << out.str();
    std::string first = out.str().substr(out.str().find(marker) + marker.size());

    // The splash scene's counts: 3 buses, 1 delivery vehicle, the 10 achievements, 500 cash.
    std::string expected;
    // Keys are listed in byte order: "AchievementC" before "AchievementP", and capitals before the
    // small c of currentGraphicsIndex. Counting up matches that order only for single digits; a
    // key ending in 10 would sort between 1 and 2.
    for (int a = 0; a < 10; ++a)
        expected += "AchievementClaimedPrefs" + std::to_string(a) + " int 0\n";
    for (int a = 0; a < 10; ++a) expected += "AchievementPrefs" + std::to_string(a) + " int 0\n";
    expected +=
        "CashPrefs int 500\n"
        "ControlIdPrefs int 0\n"
        "LevelsDeliveryPrefs int 1\n"
        "LevelsParkingPrefs int 1\n"
        "LevelsPrefs int 1\n"
        "MusicVolPrefs float 0.17\n"
        "SoundVolPrefs float 1\n"
        "TotalMilesDriven int 0\n"
        "TotalRoutesOW int 0\n"
        "VehiclePrefs0 int 1\n"
        "VehiclePrefs1 int 0\n"
        "VehiclePrefs2 int 0\n"
        "VehiclePrefsDelivery0 int 1\n"
        "currentGraphicsIndex int 1\n";
    EXPECT_EQ(first, expected);

    // Quitting adds exactly the music object's clean-up: play-once flag and trial flag.
    std::string afterQuit = expected;
    // Each new key goes in front of the one that follows it in byte order: the T of LevelTrial
    // sorts before the s of Levels.
    afterQuit.insert(afterQuit.find("LevelsDeliveryPrefs"), "LevelTrialAwardedPrefs int 0\n");
    afterQuit.insert(afterQuit.find("currentGraphicsIndex"), "VehicleTrialPrefsPV0 int 0\n");
    EXPECT_EQ(app::FormatSaves(data_.path() / "prefs.db"), afterQuit);

    // A second start-up changes nothing it made.
    std::ostringstream again;
    // The same options mean the same folder, so this run finds the save already made and must not
    // reset or add to it.
    ASSERT_EQ(app::RunHeadless(cl, again), 0);
    EXPECT_EQ(app::FormatSaves(data_.path() / "prefs.db"), afterQuit);
}

TEST_F(HeadlessRunnerTest, UnusableSaveFolderEndsTheRunBeforeTheGameStarts) {
    app::CommandLine cl = Options();
    // The folder's path is taken by a plain file, so prefs.db cannot be created beneath it.
    cl.dataDir = data_.Write("not-a-folder", "a file where the save folder should be");
    std::ostringstream out;
    EXPECT_EQ(app::RunHeadless(cl, out), 1);
    // The whole output is compared, not a fragment, so any line printed by a started game would
    // fail here.
    EXPECT_EQ(out.str(), "kerbside: cannot use saved progress at " +
                             (data_.path() / "not-a-folder" / "prefs.db").string() + ": " +
                             (data_.path() / "not-a-folder").string() +
                             " is a file, not a folder\n");
}

TEST_F(HeadlessRunnerTest, StartsTheChosenLevelWithTheChosenVehicle) {
    app::CommandLine cl = Options();
    cl.modes = {0};
    // A new save has LevelsPrefs at 1, yet level 2 starts: an explicit choice is not held to the
    // saved progress.
    cl.level = 2;
    cl.vehicle = "Coach";
    std::ostringstream out;
    EXPECT_EQ(app::RunHeadless(cl, out), 0) << out.str();
    EXPECT_NE(out.str().find(
                  "mode 0 (Career): level built - vehicle Coach, level LevelCareer02 (2 of 30)"),
              std::string::npos)
        << out.str();
    // A vehicle may be given by its number in the list, counted from 1, so 4 is one past the end
    // of three. The refusal repeats the list.
    cl.vehicle = "4";
    std::ostringstream none;
    EXPECT_EQ(app::RunHeadless(cl, none), 1);
    EXPECT_NE(
        none.str().find("no vehicle '4' in this mode (the list: 1 CityBus, 2 Coach, 3 SchoolBus)"),
        std::string::npos)
        << none.str();
}

TEST_F(HeadlessRunnerTest, DriveToPrintsOneJsonLineAndExitsZeroOnlyWhenItArrived) {
    app::CommandLine cl = Options();
    cl.modes = {0};
    cl.driveTo = "MarketNorth";
    std::ostringstream out;
    int code = app::RunHeadless(cl, out);
    std::string text = out.str();
    // The report sits among other output, so it is found by its first key and cut at the end of
    // its line. Searching again from one character further on shows that there is no second
    // report.
    size_t at = text.find("{\"reached\":");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find("{\"reached\":", at + 1), std::string::npos) << "one line only";
    // ordered_json keeps the keys as they were written; plain json would sort them, and the order
    // check below would prove nothing.
    auto report = nlohmann::ordered_json::parse(text.substr(at, text.find('\n', at) - at));
    std::vector<std::string> keys;
    for (auto it = report.begin(); it != report.end(); ++it) keys.push_back(it.key());
    // From the level's start (the terminal) across the city to the stop, untouched.
    ASSERT_TRUE(report["reached"].get<bool>()) << text;
    // The exact list also shows that an arrival carries no reason.
    EXPECT_EQ(keys, (std::vector<std::string>{"reached", "seconds", "distance_m", "hits"}));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(report["hits"].get<int>(), 0);
    EXPECT_GT(report["distance_m"].get<double>(), 300.0);
}

}  // namespace
