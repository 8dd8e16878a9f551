/*
 * Opens the real menu scene on a fresh save and lets tests work it through object paths.
 * Preference keys and start flags have to be set before the scene loads, so OpenMenu makes them
 * first, then loads and runs two frames. Lookups go through Object, which reports a missing path
 * as a test failure, and the press, text and visibility helpers build on it. Links the menu opens
 * are collected in opened_ instead of reaching a browser.
 */
#include "support/MenuFixture.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelSelectionController.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/ModesController.h"
#include "game/menus/VehicleSelectionController.h"
#include "game/services/ads/RewardedAdsController.h"
#include "game/state/PlayersPrefs.h"
#include "game/state/StaticVariables.h"

namespace testing_support {

namespace {
void MakeStartUpKeys() {
    // What the splash makes before the menu first starts.
    // The menu scene that loads next takes this object away.
    auto* p = engine::GameObject::Create("StartUp")->AddComponent<game::PlayersPrefs>();
    // The totals and the starting cash are filled in before MakeAllPrefs is called, since it runs
    // here by hand and not from the splash scene.
    p->totalVehicles = 3;
    p->totalDeliveryVehicles = 1;
    p->totalAchievements = 10;
    p->startingCash = 500;
    p->MakeAllPrefs();
}
}  // namespace

void MenuFixture::TearDown() {
    // The opener captures this fixture, so it must be taken out before the fixture is destroyed.
    // Doing it first also covers the engine's shutdown.
    engine::Application::SetUrlOpener(nullptr);
    GameFixture::TearDown();
}

void MenuFixture::OpenMenu() {
    // Fixed before the load, so that the menu starts at the same screen size on every machine.
    engine::Screen::SetSize(1280, 720);
    engine::Application::SetUrlOpener([this](const std::string& url) {
        opened_.push_back(url);
        return true;
    });
    MakeStartUpKeys();
    Load("Menu");
    Frames(2);
}

void MenuFixture::OpenMenuAfterStartUp() {
    // Must come after SetUp, which resets the static state, and before the load, so that the menu
    // sees it on its first start.
    game::StaticVariables::ShowPrivacyPolicy = true;
    OpenMenu();
}

// Call this before OpenMenu, so that the keys are already stored when the menu starts.
void MenuFixture::SeasonedPlayer() {
    engine::Prefs::SetInt("PrivacyPolicyAccepted", 1);
    engine::Prefs::SetInt("InitialPlayBound", 1);
    engine::Prefs::SetInt("ShowDailyRewardOnceOnGameStart", 1);
    engine::Prefs::SetInt("SwipeInstShowed", 1);
    engine::Prefs::SetInt("SwipeInstShowedLevel", 1);
}

// Splits the path at the first slash. For "MenuCanvas/LevelsPanel", the global search finds
// "MenuCanvas" and its transform then finds "LevelsPanel" below it; a path without a slash uses
// the global search alone. A miss is a non-fatal failure, so callers still receive null and have
// to check it.
engine::GameObject* MenuFixture::Object(const std::string& path) {
    size_t slash = path.find('/');
    engine::GameObject* go = engine::GameObject::Find(path.substr(0, slash));
    if (go && slash != std::string::npos) go = go->transform().Find(path.substr(slash + 1));
    EXPECT_NE(go, nullptr) << path;
    return go;
}

// A missing object fails the test as well as giving false, so this suits objects that exist but
// may be hidden, not a check that something is absent.
bool MenuFixture::Shown(const std::string& path) {
    engine::GameObject* go = Object(path);
    return go && go->activeInHierarchy();
}

engine::Button* MenuFixture::ButtonAt(const std::string& path) {
    engine::GameObject* go = Object(path);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

// Checks first that a player could press the button, as a direct call to Press would not show that
// it is hidden or disabled. A failed assertion leaves this method only; the calling test runs on.
void MenuFixture::Press(const std::string& path) {
    engine::Button* b = ButtonAt(path);
    ASSERT_NE(b, nullptr) << path << " is no button";
    ASSERT_TRUE(b->isActiveAndEnabled() && b->IsInteractable()) << path << " cannot be pressed";
    b->Press();
}

// The placeholder names the path, so a comparison with the expected text fails with a readable
// message.
std::string MenuFixture::TextOf(const std::string& path) {
    engine::GameObject* go = Object(path);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
}

game::MainMenuController& MenuFixture::Menu() {
    // These accessors dereference without a check, so the menu has to be open and the object
    // present.
    return *Object("MenuCanvas")->GetComponent<game::MainMenuController>();
}
game::VehicleSelectionController& MenuFixture::Garage() {
    return *Object("MenuCanvas/VehiclesPanel")->GetComponent<game::VehicleSelectionController>();
}
game::LevelSelectionController& MenuFixture::Grid() {
    return *Object("MenuCanvas/LevelsPanel")->GetComponent<game::LevelSelectionController>();
}
game::ModesController& MenuFixture::Modes() {
    return *Object("MenuCanvas/ModesPanel")->GetComponent<game::ModesController>();
}

// The menu must already have asked for the advert, because the purpose it recorded is compared
// before the reward is given. The longest wait is 0.15 + 0.5 = 0.65 s, so 0.8 s leaves 0.15 s to
// spare.
void MenuFixture::EarnReward(game::RewardAdType purpose) {
    game::RewardedAdsController* ads = game::RewardedAdsController::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_EQ(ads->rewardAdType, purpose) << "the advert was asked for another purpose";
    ads->AwardReward();
    // Delivery after 0.15 s; the garage's rewards wait another 0.5 s.
    Seconds(0.8f);
}

bool MenuFixture::ReachedGamePlay(float maxSeconds) {
    return eng().RunUntil([] { return engine::SceneManager::ActiveSceneName() == "GamePlay"; },
                          maxSeconds, 1.0f / 60.0f);
}

}  // namespace testing_support
