#include "game/state/PlayersPrefs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>

#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/gameplay/CashController.h"
#include "game/state/StaticVariables.h"
#include "support/GameFixture.h"

namespace {

using engine::Prefs;
using Value = std::variant<int, float, std::string>;
using KeySet = std::map<std::string, Value>;

KeySet StoreContents(engine::PrefsStore& store) {
    KeySet out;
    for (auto& e : store.All()) {
        if (e.type == engine::PrefsStore::Type::Int) out[e.key] = e.intValue;
        if (e.type == engine::PrefsStore::Type::Float) out[e.key] = e.floatValue;
        if (e.type == engine::PrefsStore::Type::Text) out[e.key] = e.textValue;
    }
    return out;
}

class PlayersPrefsTest : public testing_support::GameFixture {
protected:
    game::PlayersPrefs* MakePrefs(int vehicles, int deliveries, int achievements, int cash,
                                  bool testing = false) {
        auto* go = engine::GameObject::Create("Boot");
        go->SetActive(false);
        auto* p = go->AddComponent<game::PlayersPrefs>();
        p->totalVehicles = vehicles;
        p->totalDeliveryVehicles = deliveries;
        p->totalAchievements = achievements;
        p->startingCash = cash;
        p->isTesting = testing;
        p->TargetFPS = 45;
        go->SetActive(true);
        return p;
    }
};

TEST_F(PlayersPrefsTest, NewStoreHoldsExactlyTheStartupKeysAndASecondStartupChangesNothing) {
    MakePrefs(3, 2, 11, 250);
    Frames(1);

    KeySet expected = {
        {"LevelsPrefs", 1},       {"LevelsParkingPrefs", 1},    {"LevelsDeliveryPrefs", 1},
        {"CashPrefs", 250},       {"VehiclePrefs0", 1},         {"VehiclePrefs1", 0},
        {"VehiclePrefs2", 0},     {"VehiclePrefsDelivery0", 1}, {"VehiclePrefsDelivery1", 0},
        {"TotalRoutesOW", 0},     {"TotalMilesDriven", 0},      {"ControlIdPrefs", 0},
        {"MusicVolPrefs", 0.17f}, {"SoundVolPrefs", 1.0f},      {"currentGraphicsIndex", 1},
    };
    // Indexes are plain decimal: the eleventh achievement is AchievementPrefs10.
    for (int a = 0; a < 11; ++a) {
        expected["AchievementPrefs" + std::to_string(a)] = 0;
        expected["AchievementClaimedPrefs" + std::to_string(a)] = 0;
    }
    EXPECT_EQ(StoreContents(eng().prefs()), expected);
    EXPECT_TRUE(game::StaticVariables::ShowPrivacyPolicy);
    EXPECT_EQ(engine::Application::sleepTimeout(), engine::Application::kNeverSleep);
    EXPECT_EQ(engine::Application::targetFrameRate(), 45);

    MakePrefs(5, 4, 20, 9999);  // different counts must not add or change anything
    Frames(1);
    EXPECT_EQ(StoreContents(eng().prefs()), expected);
}

TEST_F(PlayersPrefsTest, EachStepOnlyFillsWhatIsMissing) {
    // Career progress without Parking progress: Parking stays missing (reads 0).
    Prefs::SetInt("LevelsPrefs", 7);
    Prefs::SetInt("CashPrefs", 42);
    Prefs::SetFloat("MusicVolPrefs", 0.5f);
    Prefs::SetInt("VehiclePrefs0", 0);
    MakePrefs(3, 1, 2, 250);
    Frames(1);

    EXPECT_FALSE(Prefs::HasKey("LevelsParkingPrefs"));
    EXPECT_EQ(Prefs::GetInt("LevelsParkingPrefs"), 0);
    EXPECT_EQ(Prefs::GetInt("LevelsPrefs"), 7);
    EXPECT_EQ(Prefs::GetInt("CashPrefs"), 42);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolPrefs"), 0.5f);
    // The vehicle step keys on VehiclePrefs0: it exists, so the others are not made.
    EXPECT_EQ(Prefs::GetInt("VehiclePrefs0"), 0);
    EXPECT_FALSE(Prefs::HasKey("VehiclePrefs1"));
    EXPECT_EQ(Prefs::GetInt("LevelsDeliveryPrefs"), 1);
}

TEST_F(PlayersPrefsTest, TestSwitchUnlocksEverything) {
    MakePrefs(3, 2, 4, 250, /*testing=*/true);
    Frames(1);
    EXPECT_EQ(Prefs::GetInt("CashPrefs"), 100000);
    EXPECT_EQ(Prefs::GetInt("LevelsPrefs"), 30);
    EXPECT_EQ(Prefs::GetInt("LevelsParkingPrefs"), 40);
    EXPECT_EQ(Prefs::GetInt("LevelsDeliveryPrefs"), 10);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Prefs::GetInt("VehiclePrefs" + std::to_string(i)), 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Prefs::GetInt("VehiclePrefsDelivery" + std::to_string(i)), 1);
    for (int a = 0; a < 4; ++a) EXPECT_EQ(Prefs::GetInt("AchievementPrefs" + std::to_string(a)), 1);
}

TEST_F(PlayersPrefsTest, CashChangesRewriteTheValueAndRefreshTheDisplay) {
    auto* hud = engine::GameObject::Create("HUD");
    auto* textObject = engine::GameObject::Create("CashText", hud);
    auto* text = textObject->AddComponent<engine::Text>();
    auto* cash = hud->AddComponent<game::CashController>();
    cash->CashTexts = {text};
    Prefs::SetInt("CashPrefs", 300);
    Frames(1);
    EXPECT_EQ(text->text, "300");  // shown when the display starts

    game::PlayersPrefs::CreditCash(1250);
    EXPECT_EQ(Prefs::GetInt("CashPrefs"), 1550);
    EXPECT_EQ(text->text, "1550");

    text->text = "stale";
    game::PlayersPrefs::CreditCash(0);  // same value, display still refreshed
    EXPECT_EQ(text->text, "1550");

    game::PlayersPrefs::DebitCash(2000);  // no clamping: the purchase checks first
    EXPECT_EQ(game::PlayersPrefs::GetCash(), -450);
    EXPECT_EQ(text->text, "-450");
}

TEST_F(PlayersPrefsTest, CashChangeWithoutADisplayStillSaves) {
    Prefs::SetInt("CashPrefs", 10);
    game::PlayersPrefs::CreditCash(5);
    EXPECT_EQ(Prefs::GetInt("CashPrefs"), 15);
}

}  // namespace
