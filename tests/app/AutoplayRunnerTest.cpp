#include "app/AutoplayRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

using testing_support::ProgramRun;

std::vector<nlohmann::json> ResultLines(const std::string& output) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"mode\":", 0) == 0) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The run's last line: {"summary":{"levels","completed","game_s","wall_s","speed"}}.
nlohmann::json SummaryLine(const std::string& output) {
    std::istringstream in(output);
    nlohmann::json summary;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"summary\":", 0) == 0) summary = nlohmann::json::parse(line)["summary"];
    return summary;
}

// The real program plays Career levels 1 to 5 in order with the city bus, as
// a player would, among the city's traffic, from a fresh save: each one completes, unlocks the next
// and pays its reward, and the save shows all of it afterwards.
TEST(AutoplayRunnerTest, PlaysCareerLevelsOneToFiveInOrderAndTheSaveKeepsWhatTheyEarned) {
    testing_support::TempDir data;
    ProgramRun::Result run = ProgramRun::Run({"--headless", "--autoplay", "--mode", "0", "--level",
                                              "1-5", "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<nlohmann::json> levels = ResultLines(run.output);
    ASSERT_EQ(levels.size(), 5u) << run.output;
    int cash = 500;  // a new player's
    for (size_t i = 0; i < levels.size(); ++i) {
        const nlohmann::json& r = levels[i];
        SCOPED_TRACE(r.dump());
        EXPECT_EQ(r["level"].get<int>(), static_cast<int>(i) + 1);
        EXPECT_EQ(r["vehicle"].get<int>(), 0);
        EXPECT_EQ(r["result"], "complete");
        EXPECT_TRUE(r["reason"].is_null());
        EXPECT_GE(r["stars"].get<int>(), 1);
        EXPECT_GT(r["time_left_s"].get<double>(), 0.0);
        EXPECT_EQ(r["hits"].get<int>(), 0);
        EXPECT_GT(r["traffic_peak"].get<int>(), 0) << "the city's traffic drove round the bus";
        EXPECT_EQ(r["unlocked"].get<int>(), static_cast<int>(i) + 2);
        EXPECT_EQ(r["cash_before"].get<int>(), cash);
        EXPECT_GT(r["reward"].get<int>(), 0);
        EXPECT_EQ(r["cash_after"].get<int>(), cash + r["reward"].get<int>());
        cash = r["cash_after"].get<int>();
    }
    // After the levels, one line sums the run up: the game time it covered
    // (the levels and the loads between them) and the wall time it took.
    nlohmann::json summary = SummaryLine(run.output);
    ASSERT_TRUE(summary.is_object()) << run.output;
    EXPECT_EQ(summary["levels"].get<int>(), 5);
    EXPECT_EQ(summary["completed"].get<int>(), 5);
    double levelsGame = 0;
    for (const nlohmann::json& r : levels) levelsGame += r["game_s"].get<double>();
    EXPECT_GE(summary["game_s"].get<double>(), levelsGame - 0.5);
    double wall = summary["wall_s"].get<double>();
    ASSERT_GT(wall, 0.0);
    EXPECT_NEAR(summary["speed"].get<double>(), summary["game_s"].get<double>() / wall,
                0.01 * summary["speed"].get<double>() + 0.1);

    ProgramRun::Result show = ProgramRun::Run({"save", "show", "--data-dir", data.path().string()});
    ASSERT_EQ(show.exitCode, 0) << show.output;
    EXPECT_NE(show.output.find("LevelsPrefs int 6\n"), std::string::npos) << show.output;
    EXPECT_NE(show.output.find("CashPrefs int " + std::to_string(cash) + "\n"), std::string::npos)
        << show.output;
    // A best time for each level played.
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(show.output.find("levelcompleteTime" + std::to_string(i) + " "),
                  std::string::npos)
            << show.output;
}

// The whole Career in order from a fresh save, with the city bus and with
// the coach: every level completes; from level 1 each unlocks the next, and
// levels 1, 3 and 8 earn their achievements.
struct CareerRun {
    const char* vehicle;
    int first, last;
};

class WholeCareerTest : public ::testing::TestWithParam<CareerRun> {};

TEST_P(WholeCareerTest, EveryLevelCompletesInOrder) {
    const CareerRun& run = GetParam();
    testing_support::TempDir data;
    const std::string levels = std::to_string(run.first) + "-" + std::to_string(run.last);
    ProgramRun::Result played =
        ProgramRun::Run({"--headless", "--autoplay", "--mode", "0", "--level", levels, "--vehicle",
                         run.vehicle, "--data-dir", data.path().string()});
    EXPECT_EQ(played.exitCode, 0) << played.output;
    std::vector<nlohmann::json> lines = ResultLines(played.output);
    ASSERT_EQ(lines.size(), static_cast<size_t>(run.last - run.first + 1)) << played.output;
    for (size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json& r = lines[i];
        SCOPED_TRACE(r.dump());
        const int level = run.first + static_cast<int>(i);
        EXPECT_EQ(r["level"].get<int>(), level);
        EXPECT_EQ(r["result"], "complete");
        EXPECT_GE(r["stars"].get<int>(), 1);
        EXPECT_GT(r["reward"].get<int>(), 0);
        if (run.first == 1) {
            EXPECT_EQ(r["unlocked"].get<int>(), std::min(level + 1, 30));
        }
    }
    if (run.first != 1) return;
    ProgramRun::Result show = ProgramRun::Run({"save", "show", "--data-dir", data.path().string()});
    ASSERT_EQ(show.exitCode, 0) << show.output;
    for (int a : {0, 3, 8})
        EXPECT_NE(show.output.find("AchievementPrefs" + std::to_string(a) + " int 1\n"),
                  std::string::npos)
            << "achievement " << a << "\n"
            << show.output;
}

INSTANTIATE_TEST_SUITE_P(AutoplayRunnerTest, WholeCareerTest,
                         ::testing::Values(CareerRun{"CityBus", 1, 30}, CareerRun{"Coach", 1, 30}),
                         [](const ::testing::TestParamInfo<CareerRun>& p) {
                             return std::string(p.param.vehicle) + "Levels" +
                                    std::to_string(p.param.first) + "To" +
                                    std::to_string(p.param.last);
                         });

// On the bonus level no path shows: the player drives down the streets where
// the coins lie, one run after another, until the last coin ends the level.
// Each coin pays at once, on top of the level's reward.
TEST(AutoplayRunnerTest, OnTheBonusLevelThePlayerDrivesThroughTheCoins) {
    testing_support::TempDir data;
    ProgramRun::Result run = ProgramRun::Run({"--headless", "--autoplay", "--mode", "0", "--level",
                                              "12", "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<nlohmann::json> levels = ResultLines(run.output);
    ASSERT_EQ(levels.size(), 1u) << run.output;
    const nlohmann::json& r = levels[0];
    SCOPED_TRACE(r.dump());
    EXPECT_EQ(r["result"], "complete");
    const int coins =
        r["cash_after"].get<int>() - r["cash_before"].get<int>() - r["reward"].get<int>();
    EXPECT_EQ(coins, 18 * 25) << "eighteen coins at 25 each";
    EXPECT_GT(r["reward"].get<int>(), 18 * 25) << "the coins' worth again, and the time bonus";
}

// A level the player cannot finish ends on its fail panel, and the line says
// why; the run's exit status says not every level was completed.
TEST(AutoplayRunnerTest, AFailedLevelPrintsItsReasonAndTheRunFails) {
    testing_support::TempDir data, assets;
    // A copy of the game's data whose Career level 6 is the stand-in level,
    // which has no stops: its clock runs out.
    std::filesystem::copy(KERBSIDE_ASSET_DIR, assets.path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::path scene = assets.path() / "scenes" / "GamePlay.json";
    std::stringstream text;
    text << std::ifstream(scene).rdbuf();
    std::string json = text.str();
    const std::string level6 = "levels/career/LevelCareer06";
    size_t at = json.find(level6);
    ASSERT_NE(at, std::string::npos);
    json.replace(at, level6.size(), "levels/CareerLevel");
    std::ofstream(scene) << json;
    ProgramRun::Result run =
        ProgramRun::Run({"--headless", "--autoplay", "--mode", "0", "--level", "6", "--data-dir",
                         data.path().string(), "--assets", assets.path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    std::vector<nlohmann::json> levels = ResultLines(run.output);
    ASSERT_EQ(levels.size(), 1u) << run.output;
    EXPECT_EQ(levels[0]["result"], "fail");
    EXPECT_EQ(levels[0]["reason"], "Out of time");
    EXPECT_EQ(levels[0]["stars"].get<int>(), 0);
    EXPECT_EQ(levels[0]["cash_after"], levels[0]["cash_before"]);
    EXPECT_NEAR(levels[0]["elapsed_s"].get<double>(), 180.0, 1.0);
}

}  // namespace
