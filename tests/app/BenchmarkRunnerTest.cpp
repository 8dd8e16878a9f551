// The frame-rate benchmark: its figures worked out from frame times, and a
// short real run in a window on a private X server, whose one line of
// figures must have the agreed shape. No timing is asserted: how fast a
// frame is depends on the machine.
#include "app/BenchmarkRunner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/WindowTest.h"

namespace {

using testing_support::ReadLines;
using testing_support::RunTool;

TEST(BenchmarkReportTest, FrameRateAndOnePercentLowComeFromTheFrameTimes) {
    struct Case {
        const char* what;
        std::vector<double> frameMs;
        double fps, low1;
    };
    std::vector<double> mostlyFast(198, 10.0);
    mostlyFast.push_back(40.0);
    mostlyFast.push_back(60.0);
    std::vector<double> few = {20.0, 10.0, 30.0};
    const Case cases[] = {
        {"steady", std::vector<double>(50, 16.0), 62.5, 16.0},
        // 1 % of 200 frames: the two slowest, averaged.
        {"two slow frames", mostlyFast, 200.0 / 2080.0 * 1000.0, 50.0},
        // Under a hundred frames the slowest one alone.
        {"few frames", few, 50.0, 30.0},
        {"nothing measured", {}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        app::BenchmarkFigures f;
        f.frameMs = c.frameMs;
        f.frames = static_cast<int>(c.frameMs.size());
        f.quality = 2;
        f.passMs = {{"opaque", 12.345}, {"ui", 1.0}};
        auto j = nlohmann::json::parse(app::BenchmarkReport(f));
        EXPECT_NEAR(j["fps"].get<double>(), c.fps, 0.01) << c.what;
        EXPECT_NEAR(j["low1_ms"].get<double>(), c.low1, 0.01) << c.what;
        EXPECT_EQ(j["frames"], f.frames) << c.what;
        EXPECT_EQ(j["quality"], 2) << c.what;
        EXPECT_DOUBLE_EQ(j["passes_ms"]["opaque"].get<double>(), 12.35) << c.what;
        EXPECT_EQ(j["passes_ms"].size(), 2u) << c.what;
    }
}

class BenchmarkWindowTest : public testing_support::WindowTest {};

TEST_F(BenchmarkWindowTest, DrivesTheCityAndPrintsOneLineOfFigures) {
    std::string missing;
    if (ToolsMissing(&missing))
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    ASSERT_TRUE(StartX());
    struct Case {
        int quality;
        std::vector<std::string> passes;  // what each quality must have timed
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        // Low stretches its half-size view onto the window; High draws on it directly.
        {1,
         {"simulate", "gather", "opaque", "sky", "resolve", "ui", "overlay", "present"},
         {"shadow"}},
        {3, {"simulate", "gather", "shadow", "opaque", "sky", "ui", "present"}, {"resolve"}},
    };
    for (const Case& c : cases) {
        std::string q = std::to_string(c.quality);
        auto log = data_.path() / ("benchmark-" + q + ".log");
        ASSERT_EQ(RunTool({KERBSIDE_BINARY, "--benchmark", "--frames", "16", "--quality", q}, env_,
                          log, kPatience),
                  0)
            << testing_support::ReadFile(log);
        std::vector<std::string> figures;
        for (const std::string& line : ReadLines(log))
            if (!line.empty() && line.front() == '{') figures.push_back(line);
        ASSERT_EQ(figures.size(), 1u) << testing_support::ReadFile(log);
        auto j = nlohmann::json::parse(figures.front());
        EXPECT_GT(j["fps"].get<double>(), 0) << figures.front();
        EXPECT_GT(j["low1_ms"].get<double>(), 0) << figures.front();
        EXPECT_EQ(j["frames"], 16);
        EXPECT_EQ(j["quality"], c.quality);
        EXPECT_EQ(j["width"], 1280);
        EXPECT_EQ(j["height"], 720);
        ASSERT_TRUE(j["passes_ms"].is_object());
        for (const std::string& pass : c.passes) {
            ASSERT_TRUE(j["passes_ms"].contains(pass)) << pass << " in " << figures.front();
            EXPECT_GE(j["passes_ms"][pass].get<double>(), 0) << pass;
        }
        for (const std::string& pass : c.absent)
            EXPECT_FALSE(j["passes_ms"].contains(pass)) << pass << " in " << figures.front();
    }
}

}  // namespace
