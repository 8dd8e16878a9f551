// Starts the real game window on a private X server, plays from the splash
// through the menu into the gameplay scene with synthetic clicks, and checks
// pictures of the window: the HUD while driving, the fail panel of a level
// whose time ran out, and the splash drawn through OpenGL ES. Every step waits
// for the game to say what is on screen (its "scene:", "panel:" and
// "button:" lines), never for a length of time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/WindowTest.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Near;
using testing_support::Picture;
using testing_support::Place;
using testing_support::ReadFile;
using testing_support::Rgb;

constexpr int kWidth = Place::kWidth, kHeight = Place::kHeight;
// A new player's way into the city: the privacy policy accepted, then the
// first-play overlay's PLAY (Career level 1 with the first vehicle).
constexpr const char* kAcceptButton = "MenuCanvas/PrivacyPolicyPanel/Card/AcceptButton";
constexpr const char* kPlayButton = "MenuCanvas/MainPanel_PlayBoundBG/Card/PlayButton";
constexpr const char* kOkButton = "HUD/ObjectivePanel/OkButton";
constexpr const char* kEngineButton = "HUD/EngineControls/EngineButton";
constexpr const char* kAccelerator = "HUD/VehicleControls/Accelerator";
constexpr const char* kLeftButton = "HUD/VehicleControls/ControlType_Buttons/Left";
constexpr const char* kRestartButton = "HUD/FailPanel/Normal_FailBtns/RestartButton";

// The HUD's colours, as the gameplay scene sets them.
constexpr Rgb kGlass{18, 33, 51}, kSteerBlue{63, 134, 200}, kPedalGreen{69, 168, 92};

class WindowSmokeTest : public testing_support::WindowTest {
protected:
    // Where the new player's two presses land.
    void MenuLayout() {
        Layout("Menu", kAcceptButton);
        Frames(2);  // the menu has started (and closed what it closes at start)
        accept_ = Placed(kAcceptButton, 60);
        play_ = Placed(kPlayButton, 60);
    }
    // From the splash into the city as a new player.
    ::testing::AssertionResult IntoTheCity() {
        if (auto r = Press(accept_, kAcceptButton); !r) return r;
        if (auto r = Press(play_, kPlayButton); !r) return r;
        return WaitFor("scene: GamePlay");
    }
    Place accept_, play_;
};

TEST_F(WindowSmokeTest, PlaysFromTheSplashThroughTheMenuIntoTheCity) {
    std::string missing;
    if (ToolsMissing(&missing))
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";

    // Where the buttons and panels sit, from the game's own layout.
    MenuLayout();
    Place cash = Layout("GamePlay", "HUD/CashText");
    Place speed = Placed("HUD/SpeedMeterPanel");
    Place left = Placed(kLeftButton);
    Place pedal = Placed(kAccelerator);
    Place clock = Placed("HUD/TimerPanel");
    Place ok = Placed(kOkButton, 60);
    Place start = Placed(kEngineButton);
    engine_.reset();
    ASSERT_TRUE(StartX());

    // Menu, PLAY, the objective confirmed, the engine started: the player has
    // the controls, and the picture is taken.
    fs::path shot = ShotPath("window-smoke.png");
    ASSERT_TRUE(StartGame("play"));
    ASSERT_TRUE(IntoTheCity());
    ASSERT_TRUE(Press(ok, kOkButton));
    ASSERT_TRUE(Press(start, kEngineButton));
    ASSERT_TRUE(WaitForAll({{std::string("button: ") + kAccelerator, "ready"},
                            {std::string("button: ") + kLeftButton, "ready"},
                            {"panel: HUD/SpeedMeterPanel", "shown"},
                            {"panel: HUD/TimerPanel", "shown"},
                            {"screen:", "clear"}}));
    ASSERT_TRUE(Capture(shot));
    EXPECT_TRUE(Quit());

    // The same shaders must build for OpenGL ES 3.0, what phones have: the
    // splash drawn through an ES context shows its yellow title. The game's
    // own screenshot is taken of the first frame the splash is drawn.
    fs::path esShot = data_.path() / "splash-es.png";
    fs::path esLog = data_.path() / "kerbside-es.log";
    testing_support::Child es;
    ASSERT_TRUE(
        es.Start({KERBSIDE_BINARY, "--gles", "--data-dir", (data_.path() / "save-es").string(),
                  "--screenshot", esShot.string(), "--after-scene", "Splash", "--after", "0"},
                 env_, esLog));
    EXPECT_EQ(es.Wait(kPatience), 0) << ReadFile(esLog);
    xvfb_.Stop();
    std::string esError;
    auto esTexture = engine::Texture::Load(esShot.string(), "es", &esError);
    ASSERT_TRUE(esTexture) << esError << "\n" << ReadFile(esLog);
    EXPECT_NE(ReadFile(esLog).find("OpenGL ES"), std::string::npos) << ReadFile(esLog);
    // Taken in the splash, before the menu came.
    EXPECT_NE(ReadFile(esLog).find("scene: Splash\n"), std::string::npos) << ReadFile(esLog);
    EXPECT_EQ(ReadFile(esLog).find("scene: Menu"), std::string::npos) << ReadFile(esLog);
    double title = Picture(esTexture).Share(
        440, 300, 840, 420, [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 90; });
    EXPECT_GT(title, 0.05) << "no splash title through OpenGL ES";

    std::string error;
    auto texture = engine::Texture::Load(shot.string(), "shot", &error);
    ASSERT_TRUE(texture) << error;
    ASSERT_EQ(texture->width(), kWidth);
    ASSERT_EQ(texture->height(), kHeight);
    Picture pic(texture);
    EXPECT_GT(pic.DistinctColours(), 40u) << "a blank or flat screenshot";
    // Sky above the road ahead, asphalt along the bottom of the picture.
    // (just under the clock, which now runs at the top middle).
    double sky = pic.Share(600, 95, 680, 130, [](Rgb c) { return c.b > c.r + 15 && c.b > 150; });
    EXPECT_GT(sky, 0.6) << "no sky at the top";
    double road = pic.Share(0, 560, kWidth, kHeight, [](Rgb c) {
        return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 16 && c.r > 45 && c.r < 125;
    });
    EXPECT_GT(road, 0.1) << "no road at the bottom";
    // The cash panel where the layout puts it: dark glass with the yellow amount on it.
    Rgb panel = pic.At(cash.X(0.04f), cash.Y(0.5f));
    EXPECT_LT(panel.r, 90);
    EXPECT_LT(panel.g, 100);
    EXPECT_LT(panel.b, 120);
    double digits = pic.Share(cash.X(0), cash.Y(1), cash.X(1), cash.Y(0),
                              [](Rgb c) { return c.r > 180 && c.g > 140 && c.b < 110; });
    EXPECT_GT(digits, 0.01) << "no cash amount in the panel";

    // The speed gauge top left: the same dark glass, with its yellow reading.
    EXPECT_TRUE(Near(pic.At(speed.X(0.05f), speed.Y(0.5f)), kGlass, 30)) << "no speed gauge";
    double reading = pic.Share(speed.X(0), speed.Y(0.6f), speed.X(1), speed.Y(0),
                               [](Rgb c) { return c.r > 180 && c.g > 140 && c.b < 110; });
    EXPECT_GT(reading, 0.01) << "no speed reading in the gauge";
    // The level's clock top middle, counting down from 03:00.
    EXPECT_TRUE(Near(pic.At(clock.X(0.05f), clock.Y(0.5f)), kGlass, 30)) << "no clock";
    // After the engine start: the blue steering button bottom left with its white
    // arrow, the green accelerator bottom right.
    EXPECT_TRUE(Near(pic.At(left.X(0.12f), left.Y(0.5f)), kSteerBlue, 30))
        << "no steering button where the layout puts it";
    double arrow = pic.Share(left.X(0), left.Y(1), left.X(1), left.Y(0),
                             [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; });
    EXPECT_GT(arrow, 0.01) << "no arrow on the steering button";
    EXPECT_TRUE(Near(pic.At(pedal.X(0.5f), pedal.Y(0.12f)), kPedalGreen, 35))
        << "no accelerator where the layout puts it";
}

// A level whose time runs out ends on the fail panel with its reason and the
// normal buttons. The game runs on a copy of its data where the stand-in
// career level allows two seconds.
TEST_F(WindowSmokeTest, ShowsTheFailPanelWhenTheTimeRunsOut) {
    std::string missing;
    if (ToolsMissing(&missing))
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    MenuLayout();
    Layout("GamePlay", "HUD/FailPanel");
    // Shown and left to finish popping up, so the rectangles are the final ones.
    Place panel = Placed("HUD/FailPanel", 60);
    Place reason = Placed("HUD/FailPanel/FailReason_OutOfTime");
    Place restart = Placed(kRestartButton);
    engine_.reset();

    fs::path assets = data_.path() / "assets";
    fs::copy(KERBSIDE_ASSET_DIR, assets, fs::copy_options::recursive);
    fs::path level = assets / "templates" / "levels" / "career" / "LevelCareer01.json";
    std::string text = ReadFile(level);
    size_t at = text.find("\"Minutes\": 3, \"Seconds\": 0");
    ASSERT_NE(at, std::string::npos) << "Career level 1 no longer has a 3:00 limit";
    text.replace(at, std::string("\"Minutes\": 3, \"Seconds\": 0").size(),
                 "\"Minutes\": 0, \"Seconds\": 2");
    std::ofstream(level) << text;

    ASSERT_TRUE(StartX());
    fs::path shot = ShotPath("window-fail.png");
    ASSERT_TRUE(StartGame("fail", {"--assets", assets.string()}));
    ASSERT_TRUE(IntoTheCity());
    // Nothing more is pressed: the two seconds run out while the intro flies.
    // The fail animation ends with a fade: the picture is taken once it is over.
    ASSERT_TRUE(WaitForAll({{"panel: HUD/FailPanel", "shown"},
                            {std::string("button: ") + kRestartButton, "ready"},
                            {"screen:", "clear"}}));
    ASSERT_TRUE(Capture(shot));
    EXPECT_TRUE(Quit());
    xvfb_.Stop();

    std::string error;
    auto texture = engine::Texture::Load(shot.string(), "fail", &error);
    ASSERT_TRUE(texture) << error;
    Picture pic(texture);
    // The cream panel in the middle of the screen, over the city.
    double cream = pic.Share(panel.X(0.05f), panel.Y(0.95f), panel.X(0.95f), panel.Y(0.05f),
                             [](Rgb c) { return c.r > 225 && c.g > 220 && c.b > 210; });
    EXPECT_GT(cream, 0.4) << "no fail panel\n" << ReadFile(log_);
    // Its reason line (red text on the cream) and the yellow restart button.
    double ink = pic.Share(reason.X(0), reason.Y(1), reason.X(1), reason.Y(0),
                           [](Rgb c) { return c.r > 150 && c.g < 130 && c.b < 110; });
    EXPECT_GT(ink, 0.01) << "no reason on the fail panel";
    EXPECT_TRUE(Near(pic.At(restart.X(0.1f), restart.Y(0.5f)), Rgb{0xf4, 0xbf, 0x2f}, 30))
        << "no restart button";
    EXPECT_NE(ReadFile(log_).find("level running: LevelCareer01"), std::string::npos);
}

// Every label of the HUD fits its box, on the reference window and on a wide phone.
TEST_F(WindowSmokeTest, HudLabelsFitTheirBoxes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        engine::Screen::SetSize(w, h);
        Load("GamePlay");
        engine::GameObject* hud = engine::GameObject::Find("HUD");
        ASSERT_NE(hud, nullptr);
        auto texts = hud->GetComponentsInChildren<engine::Text>(true);
        ASSERT_GT(texts.size(), 20u);
        // Hidden panels are laid out only when shown.
        for (engine::Text* t : texts) Reveal(t->gameObject()->Path());
        for (engine::Text* t : texts) {
            std::string where =
                t->gameObject()->Path() + " at " + std::to_string(w) + "x" + std::to_string(h);
            auto* rt = t->gameObject()->GetComponent<engine::RectTransform>();
            ASSERT_NE(rt, nullptr) << where;
            if (t->text.empty()) continue;
            engine::Rect box = rt->rect();
            // A zero width would mean no font was measured and nothing checked.
            EXPECT_GT(t->preferredWidth(), 0.0f) << where;
            EXPECT_LE(t->preferredWidth(), box.width) << where << ": \"" << t->text << "\"";
            EXPECT_LE(t->preferredHeight(), box.height) << where << ": \"" << t->text << "\"";
        }
    }
}

// Career level 1 played through to its end by the autopilot, in the window, as
// a player would: OK, START, the drive to the stop, the passengers walking to
// the door and boarding, the drive to the drop, the complete panel. Pictures
// of the boarding and of the panel; the save holds the reward and the unlock.
TEST_F(WindowSmokeTest, CareerLevelOneIsPlayedToTheCompletePanelByTheAutopilot) {
    std::string missing;
    if (ToolsMissing(&missing))
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    Layout("GamePlay", "HUD/CompletePanel");
    Place panel = Placed("HUD/CompletePanel", 60);
    Place left = Placed(kLeftButton);
    engine_.reset();

    ASSERT_TRUE(StartX());
    fs::path boarding = ShotPath("window-boarding.png"), complete = ShotPath("window-complete.png");
    ASSERT_TRUE(StartGame("autoplay", {"--autoplay", "--mode", "0", "--level", "1"}));
    ASSERT_TRUE(WaitFor("autoplay: driving to ElmGrove"));
    // The stop has taken the bus: the boarding cut-scene, once its fade is over.
    ASSERT_TRUE(WaitFor("autoplay: boarding"));
    ASSERT_TRUE(WaitForAll({{"screen:", "clear"}}));
    ASSERT_TRUE(Capture(boarding));
    ASSERT_TRUE(WaitFor("autoplay: getting down"));
    ASSERT_TRUE(WaitFor("autoplay: complete"));
    ASSERT_TRUE(WaitForAll({{"panel: HUD/CompletePanel", "shown"}, {"screen:", "clear"}}));
    ASSERT_TRUE(Capture(complete));
    EXPECT_TRUE(Quit());
    xvfb_.Stop();

    // One result line, complete, with the reward paid.
    std::string line;
    for (const std::string& l : testing_support::ReadLines(log_))
        if (l.rfind("{\"mode\":0,\"level\":1,", 0) == 0) line = l;
    ASSERT_FALSE(line.empty()) << ReadFile(log_);
    auto result = nlohmann::json::parse(line);
    EXPECT_EQ(result["result"], "complete") << line;
    EXPECT_GE(result["stars"].get<int>(), 1);
    EXPECT_EQ(result["unlocked"].get<int>(), 2);
    EXPECT_EQ(result["cash_after"].get<int>() - result["cash_before"].get<int>(),
              result["reward"].get<int>());

    std::string error;
    auto board = engine::Texture::Load(boarding.string(), "boarding", &error);
    ASSERT_TRUE(board) << error;
    Picture boardPic(board);
    EXPECT_GT(boardPic.DistinctColours(), 40u) << "a blank or flat boarding picture";
    // The cut-scene covers the driving controls: no blue steering button.
    EXPECT_FALSE(Near(boardPic.At(left.X(0.12f), left.Y(0.5f)), kSteerBlue, 30))
        << "the driving controls are still on screen during the boarding";
    auto done = engine::Texture::Load(complete.string(), "complete", &error);
    ASSERT_TRUE(done) << error;
    Picture donePic(done);
    double cream = donePic.Share(panel.X(0.05f), panel.Y(0.95f), panel.X(0.95f), panel.Y(0.05f),
                                 [](Rgb c) { return c.r > 225 && c.g > 220 && c.b > 210; });
    EXPECT_GT(cream, 0.3) << "no complete panel";
    // The stars earned shine yellow in the panel's top part.
    double gold = donePic.Share(panel.X(0.3f), panel.Y(0.9f), panel.X(0.7f), panel.Y(0.7f),
                                [](Rgb c) { return c.r > 220 && c.g > 170 && c.b < 90; });
    EXPECT_GT(gold, 0.02) << "no stars on the complete panel";

    // The save: level 2 unlocked, the reward in the cash.
    fs::path saveLog = data_.path() / "save-show.log";
    testing_support::Child show;
    ASSERT_TRUE(show.Start(
        {KERBSIDE_BINARY, "save", "show", "--data-dir", (data_.path() / "save-autoplay").string()},
        env_, saveLog));
    ASSERT_EQ(show.Wait(kPatience), 0) << ReadFile(saveLog);
    std::string saves = ReadFile(saveLog);
    EXPECT_NE(saves.find("LevelsPrefs int 2\n"), std::string::npos) << saves;
    EXPECT_NE(saves.find("CashPrefs int " + std::to_string(result["cash_after"].get<int>()) + "\n"),
              std::string::npos)
        << saves;
}

// The city as a player sees it from three places: the terminal, a junction
// and a car park's entrance. Each picture shows the road with its markings,
// the raised pavement behind its kerb, buildings, and the path indicator's
// chevrons leading on.
// Cars of the city's traffic come into view round the bus as it drives its
// route, with the fuel meter full and green on the HUD.
TEST_F(WindowSmokeTest, TrafficDrivesInViewWithTheFuelMeterOnTheHud) {
    std::string missing;
    if (ToolsMissing(&missing))
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    Layout("GamePlay", "HUD/Fuel/FuelUI");
    Place fill = Placed("HUD/Fuel/FuelUI/Bar/Fill");
    engine_.reset();

    ASSERT_TRUE(StartX());
    fs::path shot = ShotPath("window-traffic.png");
    ASSERT_TRUE(StartGame("traffic", {"--autoplay", "--mode", "0", "--level", "1"}));
    ASSERT_TRUE(WaitFor("autoplay: driving to ElmGrove"));
    // Cars come and go out of sight (and the stops clear the road), so this
    // may take most of the level: a hung game is what the longer wait is for.
    ASSERT_TRUE(WaitUntil(
        [](const std::vector<std::string>& lines) {
            return testing_support::LastState(lines, "traffic:") == "visible" &&
                   testing_support::LastState(lines, "screen:") == "clear";
        },
        4 * kPatience));
    ASSERT_TRUE(Capture(shot));
    EXPECT_TRUE(Quit());
    xvfb_.Stop();

    std::string error;
    auto texture = engine::Texture::Load(shot.string(), "traffic", &error);
    ASSERT_TRUE(texture) << error;
    Picture pic(texture);
    EXPECT_GT(pic.DistinctColours(), 60u) << "a blank or flat picture";
    // Most of the tank is left this early: the bar's left part is the full band's green.
    EXPECT_TRUE(Near(pic.At(fill.X(0.2f), fill.Y(0.5f)), Rgb{0x45, 0xa8, 0x5c}, 30))
        << "no green fuel bar at " << fill.X(0.2f) << ", " << fill.Y(0.5f);
}

TEST_F(WindowSmokeTest, TheCityIsDrawnAtTheTerminalAJunctionAndACarPark) {
    std::string missing;
    if (ToolsMissing(&missing))
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    MenuLayout();
    Layout("GamePlay", "HUD/CashText");
    Place ok = Placed(kOkButton, 60);
    Place start = Placed(kEngineButton);
    engine_.reset();
    ASSERT_TRUE(StartX());
    struct View {
        const char* tag;
        const char* place;
    };
    for (View v : {View{"terminal", "BusTerminal/bay1"}, View{"junction", "E4"},
                   View{"carpark", "ParkingHarbour/entry"}}) {
        SCOPED_TRACE(v.tag);
        fs::path shot = ShotPath(std::string("window-city-") + v.tag + ".png");
        ASSERT_TRUE(StartGame(v.tag, {"--start-at", v.place}));
        ASSERT_TRUE(IntoTheCity());
        ASSERT_TRUE(Press(ok, kOkButton));
        ASSERT_TRUE(Press(start, kEngineButton));
        ASSERT_TRUE(
            WaitForAll({{std::string("button: ") + kAccelerator, "ready"}, {"screen:", "clear"}}));
        ASSERT_TRUE(Capture(shot));
        EXPECT_TRUE(Quit());

        std::string error;
        auto texture = engine::Texture::Load(shot.string(), v.tag, &error);
        ASSERT_TRUE(texture) << error;
        Picture pic(texture);
        EXPECT_GT(pic.DistinctColours(), 60u) << "a blank or flat picture";
        // The lower middle of the view: the road, dark grey asphalt.
        double asphalt = pic.Share(440, 560, 840, 700, [](Rgb c) {
            return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 16 && c.r > 50 && c.r < 120;
        });
        EXPECT_GT(asphalt, 0.15) << "no road under the bus";
        // Pavements and kerbs: light stone beside the road, grey in shade,
        // near white in the sun.
        double stone = pic.Share(0, 300, 1280, 720, [](Rgb c) {
            return std::abs(c.r - c.g) < 10 && std::abs(c.g - c.b) < 14 && c.r > 150;
        });
        EXPECT_GT(stone, 0.02) << "no pavement or kerb in view";
        // Buildings: neither sky nor grey in the upper half.
        double walls = pic.Share(0, 90, 1280, 360, [](Rgb c) {
            bool sky = c.b > c.r + 15 && c.b > 150;
            bool grey = std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12;
            return !sky && !grey;
        });
        EXPECT_GT(walls, 0.1) << "no buildings in view";
        // The path indicator: its bright yellow chevrons on the road ahead of
        // the bus (the bus's own yellow is darker and more orange).
        double chevrons = pic.Share(490, 235, 790, 305, [](Rgb c) {
            return c.r >= 240 && c.g >= 195 && c.g <= 215 && c.b < 60;
        });
        EXPECT_GT(chevrons, 0.0008) << "no path indicator in view";
    }
    xvfb_.Stop();
}

}  // namespace
