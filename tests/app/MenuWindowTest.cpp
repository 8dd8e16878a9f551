// The menu in the real window: a new player goes from the splash through the
// privacy policy and the first level into the menu, and from there through
// the mode screen, the garage and the level grid into the chosen level; a
// returning player buys a vehicle, first without enough cash and then with
// it. Every step waits for what the game prints about its screen; the saved
// progress is checked afterwards with `kerbside save show`, and pictures of
// the mode screen, the garage and the level grid are kept in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Texture.h"
#include "support/WindowTest.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Picture;
using testing_support::Place;
using testing_support::Rgb;

constexpr const char* kAccept = "MenuCanvas/PrivacyPolicyPanel/Card/AcceptButton";
constexpr const char* kFirstPlay = "MenuCanvas/MainPanel_PlayBoundBG/Card/PlayButton";
constexpr const char* kPlay = "MenuCanvas/MainPanel/PlayButton";
constexpr const char* kDailyClose = "MenuCanvas/DailyRewardsPanel/Card/CloseButton";
constexpr const char* kCareer = "MenuCanvas/ModesPanel/ModePanel_ParkModeFirst/CareerBtn";
constexpr const char* kGarage = "MenuCanvas/VehiclesPanel/VehicleSelectionPanel";
constexpr const char* kNext = "MenuCanvas/VehiclesPanel/VehicleSelectionPanel/NextBtn";
constexpr const char* kPrevious = "MenuCanvas/VehiclesPanel/VehicleSelectionPanel/PreviousBtn";
constexpr const char* kSelect = "MenuCanvas/VehiclesPanel/VehicleSelectionPanel/SelectBtn";
constexpr const char* kBuy = "MenuCanvas/VehiclesPanel/VehicleSelectionPanel/BuyBtn";
constexpr const char* kWatch = "MenuCanvas/VehiclesPanel/VehicleSelectionPanel/WatchXVidBtn";
constexpr const char* kLevel1 = "MenuCanvas/LevelsPanel/LevelScrollSnap_Career/Level01";
constexpr const char* kLevel2 = "MenuCanvas/LevelsPanel/LevelScrollSnap_Career/Level02";
constexpr const char* kLevel3Try = "MenuCanvas/LevelsPanel/LevelScrollSnap_Career/Level03/PlayOnce";
constexpr const char* kLevelPlay = "MenuCanvas/LevelsPanel/Details/PlayBtn";
constexpr const char* kOk = "HUD/ObjectivePanel/OkButton";
constexpr const char* kPause = "HUD/PauseButton";
constexpr const char* kHome = "HUD/PausePanel/HomeButton";

std::string Button(const char* path) {
    return std::string("button: ") + path;
}
std::string Panel(const char* path) {
    return std::string("panel: ") + path;
}

class MenuWindowTest : public testing_support::WindowTest {
protected:
    // Where everything this test presses sits, from the game's own layout.
    void MenuLayout() {
        // A new player's start-up keys: level 1 open, so the grid offers PLAY.
        engine::Prefs::SetInt("LevelsPrefs", 1);
        Layout("Menu", kAccept);
        Frames(2);  // the menu has started (and closed what it closes at start)
        // The level grid is made when its panel first shows: the panel first.
        for (const char* p : {kAccept, kFirstPlay, kPlay, kDailyClose, kCareer, kNext, kPrevious,
                              kSelect, kBuy, kLevelPlay, kLevel1, kLevel2, kLevel3Try})
            at_[p] = Placed(p, 30);
    }
    void GamePlayLayout() {
        Layout("GamePlay", kPause);
        for (const char* p : {kOk, kPause, kHome}) at_[p] = Placed(p, 60);
    }
    // A button that goes once pressed (its panel closes).
    ::testing::AssertionResult Tap(const char* button) { return Press(at_[button], button); }
    // A button that stays (the garage's arrows, the pause button): pressed
    // until what it does is seen, so a second click never lands on what came.
    ::testing::AssertionResult TapUntil(
        const char* button, const std::vector<std::pair<std::string, std::string>>& states) {
        return PressUntil(at_[button], button, [&](const std::vector<std::string>& lines) {
            for (const auto& s : states)
                if (testing_support::LastState(lines, s.first) != s.second) return false;
            return true;
        });
    }
    // A returning player's save, made before the game starts.
    void ReturningPlayer(const std::string& tag, int cash) {
        engine::PrefsStore store(SaveDir(tag) / "prefs.db");
        for (const char* key : {"PrivacyPolicyAccepted", "InitialPlayBound",
                                "ShowDailyRewardOnceOnGameStart", "SwipeInstShowed"})
            store.SetInt(key, 1);
        store.SetInt("CashPrefs", cash);
    }
    static bool Has(const std::string& text, const std::string& line) {
        return text.find(line + "\n") != std::string::npos;
    }

    std::map<std::string, Place> at_;
};

TEST_F(MenuWindowTest, ANewPlayerGoesThroughTheMenuIntoTheChosenLevel) {
    std::string missing;
    if (ToolsMissing(&missing))
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    MenuLayout();
    GamePlayLayout();
    engine_.reset();
    ASSERT_TRUE(StartX());
    ASSERT_TRUE(StartGame("new"));

    // The policy, then the first-play overlay straight into Career level 1.
    ASSERT_TRUE(Tap(kAccept));
    ASSERT_TRUE(TapUntil(kFirstPlay, {{Panel("MenuCanvas/Loading"), "shown"}}));
    ASSERT_TRUE(WaitFor("scene: GamePlay"));
    ASSERT_TRUE(Tap(kOk));
    ASSERT_TRUE(TapUntil(kPause, {{Button(kHome), "ready"}}));
    ASSERT_TRUE(Tap(kHome));

    // Back in the menu after the first level: the daily rewards open once.
    ASSERT_TRUE(WaitFor("scene: Menu"));
    ASSERT_TRUE(Tap(kDailyClose));
    ASSERT_TRUE(Tap(kPlay));
    ASSERT_TRUE(WaitForAll({{Panel("MenuCanvas/ModesPanel"), "shown"},
                            {Button(kCareer), "ready"},
                            {"screen:", "clear"}}));
    fs::path modes = ShotPath("menu-modes.png");
    ASSERT_TRUE(Capture(modes));

    // The garage: on to the coach, which is locked, and back to the city bus.
    ASSERT_TRUE(Tap(kCareer));
    ASSERT_TRUE(WaitForAll({{Button(kSelect), "ready"}, {Button(kNext), "ready"}}));
    ASSERT_TRUE(TapUntil(
        kNext, {{Button(kWatch), "ready"}, {Button(kBuy), "ready"}, {Button(kSelect), "gone"}}));
    ASSERT_TRUE(TapUntil(
        kPrevious, {{Button(kSelect), "ready"}, {Button(kBuy), "gone"}, {Button(kWatch), "gone"}}));
    ASSERT_TRUE(WaitForAll({{"screen:", "clear"}}));
    fs::path garage = ShotPath("menu-garage.png");
    ASSERT_TRUE(Capture(garage));

    // The level grid: level 1 open and chosen, level 2 the first locked one.
    ASSERT_TRUE(TapUntil(kSelect, {{Panel("MenuCanvas/LevelsPanel"), "shown"}}));
    ASSERT_TRUE(WaitForAll({{Panel("MenuCanvas/LevelsPanel"), "shown"},
                            {Button(kLevelPlay), "ready"},
                            {Button(kLevel1), "ready"},
                            {Button(kLevel2), "ready"},
                            {Button(kLevel3Try), "ready"},
                            {"screen:", "clear"}}));
    fs::path levels = ShotPath("menu-levels.png");
    ASSERT_TRUE(Capture(levels));
    // Level 1 is the one chosen already (the highest open level): PLAY plays it.
    ASSERT_TRUE(Tap(kLevelPlay));
    ASSERT_TRUE(WaitFor("scene: GamePlay"));
    ASSERT_TRUE(WaitForAll({{Button(kOk), "ready"}, {"screen:", "clear"}}));
    fs::path city = ShotPath("menu-city.png");
    ASSERT_TRUE(Capture(city));
    EXPECT_NE(Log().find("level running: LevelCareer01"), std::string::npos);
    EXPECT_TRUE(Quit());
    xvfb_.Stop();

    std::string saved = SaveShow("new");
    for (const char* line :
         {"PrivacyPolicyAccepted int 1", "InitialPlayBound int 1", "LastSelectedVehicle int 0",
          "LevelsPrefs int 1", "VehiclePrefs1 int 0",
          "VehicleRewardTypePV1 text \"UnlockableVehicle\"", "FreeModeLocked int 1",
          "ShowDailyRewardOnceOnGameStart int 1", "LevelTrialAwardedPrefs int 0"})
        EXPECT_TRUE(Has(saved, line)) << line << "\nin:\n" << saved;

    // What the pictures show where the layout puts it.
    auto load = [](const fs::path& p) {
        std::string error;
        auto t = engine::Texture::Load(p.string(), p.filename().string(), &error);
        EXPECT_TRUE(t) << error;
        return t;
    };
    auto yellow = [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 90; };
    auto navy = [](Rgb c) { return c.r < 60 && c.g < 80 && c.b > 60 && c.b < 120; };
    if (auto t = load(modes)) {
        Picture pic(t);
        const Place& card = at_[kCareer];
        EXPECT_GT(pic.Share(card.X(0.1f), card.Y(0.9f), card.X(0.9f), card.Y(0.1f), navy), 0.5)
            << "no Career card";
    }
    if (auto t = load(garage)) {
        Picture pic(t);
        // The yellow city bus in the garage (somewhere on its drive in), the
        // yellow SELECT bottom right.
        EXPECT_GT(pic.Share(200, 150, 1150, 440, yellow), 0.002) << "no city bus in the garage";
        const Place& select = at_[kSelect];
        EXPECT_GT(pic.Share(select.X(0.1f), select.Y(0.9f), select.X(0.9f), select.Y(0.1f), yellow),
                  0.5);
    }
    if (auto t = load(levels)) {
        Picture pic(t);
        const Place& one = at_[kLevel1];
        const Place& two = at_[kLevel2];
        // Level 1 chosen (yellow), level 2 first locked (light orange with an orange rim).
        EXPECT_GT(pic.Share(one.X(0.2f), one.Y(0.8f), one.X(0.8f), one.Y(0.3f), yellow), 0.4)
            << "level 1 is not shown open and chosen";
        auto peach = [](Rgb c) {
            return c.r > 230 && c.g > 200 && c.g < 240 && c.b > 170 && c.b < 215;
        };
        EXPECT_GT(pic.Share(two.X(0.15f), two.Y(0.85f), two.X(0.6f), two.Y(0.5f), peach), 0.3)
            << "level 2 is not shown as the first locked level";
    }
    if (auto t = load(city)) {
        Picture pic(t);
        EXPECT_GT(pic.DistinctColours(), 40u) << "a blank or flat picture of the city";
    }
}

// A returning player with 500 cash cannot buy the school bus (1000); with
// 1500 the purchase goes through and leaves 500. Escape then leads back.
TEST_F(MenuWindowTest, AVehicleIsBoughtOnlyWithEnoughCash) {
    std::string missing;
    if (ToolsMissing(&missing))
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    MenuLayout();
    engine_.reset();
    ASSERT_TRUE(StartX());
    const std::string kNotEnough = std::string("panel: ") + kGarage + "/NotEnoughCashInst";
    const std::string kUnlocked = std::string("panel: ") + kGarage + "/VehicleUnlockedInst";

    ReturningPlayer("buy", 500);
    ASSERT_TRUE(StartGame("buy"));
    ASSERT_TRUE(Tap(kPlay));
    ASSERT_TRUE(Tap(kCareer));
    ASSERT_TRUE(TapUntil(kNext, {{Button(kWatch), "ready"}}));
    ASSERT_TRUE(Tap(kNext));  // on to the last vehicle: the arrow goes
    ASSERT_TRUE(TapUntil(kBuy, {{kNotEnough, "shown"}}));
    EXPECT_EQ(testing_support::LastState(testing_support::ReadLines(log_), Button(kBuy)), "ready");
    EXPECT_TRUE(Quit());
    std::string refused = SaveShow("buy");
    EXPECT_TRUE(Has(refused, "CashPrefs int 500")) << refused;
    EXPECT_TRUE(Has(refused, "VehiclePrefs2 int 0")) << refused;

    {
        engine::PrefsStore store(SaveDir("buy") / "prefs.db");
        store.SetInt("CashPrefs", 1500);
    }
    ASSERT_TRUE(StartGame("buy"));
    ASSERT_TRUE(Tap(kPlay));
    ASSERT_TRUE(Tap(kCareer));
    ASSERT_TRUE(TapUntil(kNext, {{Button(kWatch), "ready"}}));
    ASSERT_TRUE(Tap(kNext));
    ASSERT_TRUE(Tap(kBuy));
    ASSERT_TRUE(WaitForAll({{kUnlocked, "shown"}, {Button(kSelect), "ready"}}));
    // The keyboard's way back: Escape presses the garage's BACK.
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(
        WaitForAll({{Panel("MenuCanvas/ModesPanel"), "shown"}, {Button(kCareer), "ready"}}));
    EXPECT_TRUE(Quit());
    xvfb_.Stop();
    std::string bought = SaveShow("buy");
    EXPECT_TRUE(Has(bought, "CashPrefs int 500")) << bought;
    EXPECT_TRUE(Has(bought, "VehiclePrefs2 int 1")) << bought;
}

}  // namespace
