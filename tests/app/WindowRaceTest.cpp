// Plays the race of Career level 20 in the real game window through the
// autopilot player and takes pictures of the start (the countdown on the
// grid), of the race under way (a check point just taken) and of the
// complete panel. Each picture waits for the game to say that state is on
// screen ("panel:" lines), never for a length of time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "support/WindowTest.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Picture;

// A whole race at the window's own pace, on a loaded machine.
constexpr double kRacePatience = 900;

class WindowRaceTest : public testing_support::WindowTest {
protected:
    static bool Has(const std::vector<std::string>& lines, const std::string& start) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }
    // A picture of the window that is neither blank nor flat.
    void Check(const fs::path& png) {
        std::string error;
        auto texture = engine::Texture::Load(png.string(), png.filename().string(), &error);
        ASSERT_TRUE(texture) << error;
        EXPECT_EQ(texture->width(), testing_support::Place::kWidth);
        EXPECT_EQ(texture->height(), testing_support::Place::kHeight);
        EXPECT_GT(Picture(texture).DistinctColours(), 40u) << png << " is blank or flat";
    }
};

TEST_F(WindowRaceTest, TheAutopilotWinsTheRaceInTheWindow) {
    std::string missing;
    if (ToolsMissing(&missing))
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    engine_.reset();
    ASSERT_TRUE(StartX());
    fs::path start = ShotPath("window-race-start.png"), mid = ShotPath("window-race-mid.png"),
             complete = ShotPath("window-race-complete.png");
    ASSERT_TRUE(StartGame("race", {"--autoplay", "--mode", "0", "--level", "20"}));

    // On the grid: the engine started and the countdown showing.
    ASSERT_TRUE(WaitFor("scene: GamePlay"));
    ASSERT_TRUE(WaitFor("panel: HUD/RaceCountDownPanel shown"));
    ASSERT_TRUE(Capture(start));
    // Under way: the first check point taken, its indicator up.
    ASSERT_TRUE(WaitUntil(
        [](const std::vector<std::string>& lines) {
            return std::find(lines.begin(), lines.end(),
                             "panel: HUD/CheckPointPickIndicatorPanel shown") != lines.end();
        },
        kRacePatience));
    ASSERT_TRUE(Capture(mid));
    // Won: the complete panel, and the player's own account of it.
    ASSERT_TRUE(WaitUntil(
        [](const std::vector<std::string>& lines) {
            return std::find(lines.begin(), lines.end(), "panel: HUD/CompletePanel shown") !=
                   lines.end();
        },
        kRacePatience));
    ASSERT_TRUE(Capture(complete));
    ASSERT_TRUE(WaitUntil([](const std::vector<std::string>& lines) {
        return Has(lines, "{\"mode\":0,\"level\":20,");
    }));
    EXPECT_NE(Log().find("{\"mode\":0,\"level\":20,\"vehicle\":0,\"result\":\"complete\""),
              std::string::npos)
        << Log();
    // The countdown came before the first check point, and that before the panel.
    std::string log = Log();
    size_t countdown = log.find("panel: HUD/RaceCountDownPanel shown");
    size_t checkPoint = log.find("panel: HUD/CheckPointPickIndicatorPanel shown");
    size_t panel = log.find("panel: HUD/CompletePanel shown");
    EXPECT_LT(countdown, checkPoint);
    EXPECT_LT(checkPoint, panel);
    EXPECT_TRUE(Quit());
    xvfb_.Stop();

    for (const fs::path& png : {start, mid, complete}) Check(png);
}

}  // namespace
