/*
 * Checks which keys start-up creates in the saved preferences, how cash changes are stored and
 * displayed, and when saved progress counts as ready. MakePrefs activates a configured
 * PlayersPrefs, and its keys exist after the next frame, so tests call Frames(1) before they read
 * them. Keys written before MakePrefs play the part of an existing save. One test edits the SQLite
 * file directly, to plant cash values that an int setter would not write.
 */
#include "game/state/PlayersPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Text.h"
#include "game/gameplay/CashController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/state/Achievement.h"
#include "game/state/StaticVariables.h"
#include "support/GameFixture.h"
#include "support/RawSqlite.h"

namespace {

using engine::Prefs;
using Value = std::variant<int, float, std::string>;
using KeySet = std::map<std::string, Value>;

// Collects the store in a map so that one comparison covers keys, values and types: the variant
// tells int 1 from float 1.0, so a volume saved as an int would not match.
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
        // Inactive while the fields are filled in, so the component does not come alive with its
        // default counts.
        go->SetActive(false);
        auto* p = go->AddComponent<game::PlayersPrefs>();
        p->totalVehicles = vehicles;
        p->totalDeliveryVehicles = deliveries;
        p->totalAchievements = achievements;
        p->startingCash = cash;
        p->isTesting = testing;
        // An arbitrary rate that the start-up test expects to find again in Application.
        p->TargetFPS = 45;
        go->SetActive(true);
        return p;
    }
};

TEST_F(PlayersPrefsTest, NewStoreHoldsExactlyTheStartupKeysAndASecondStartupChangesNothing) {
    MakePrefs(3, 2, game::kAchievementCount, 250);
    Frames(1);

    // The comparison is exact, so an extra key fails as surely as a missing one. The first vehicle
    // of each list starts owned, with 1, and the others with 0.
    KeySet expected = {
        {"LevelsPrefs", 1},       {"LevelsParkingPrefs", 1},    {"LevelsDeliveryPrefs", 1},
        {"CashPrefs", 250},       {"VehiclePrefs0", 1},         {"VehiclePrefs1", 0},
        {"VehiclePrefs2", 0},     {"VehiclePrefsDelivery0", 1}, {"VehiclePrefsDelivery1", 0},
        {"TotalRoutesOW", 0},     {"TotalMilesDriven", 0},      {"ControlIdPrefs", 0},
        {"MusicVolPrefs", 0.17f}, {"SoundVolPrefs", 1.0f},      {"currentGraphicsIndex", 1},
    };
    // One key pair per achievement of the game's list.
    for (int a = 0; a < game::kAchievementCount; ++a) {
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
    // The values differ from the start-up ones, 42 against 250 and 0.5 against 0.17, so an
    // overwrite would be noticed.
    Prefs::SetInt("CashPrefs", 42);
    Prefs::SetFloat("MusicVolPrefs", 0.5f);
    // A saved 0 still counts as present: the step asks whether the key exists, not what it holds.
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
    // Delivery progress is filled in even though career progress exists, so its step does not
    // depend on LevelsPrefs as the parking one does.
    EXPECT_EQ(Prefs::GetInt("LevelsDeliveryPrefs"), 1);
}

TEST_F(PlayersPrefsTest, CountsBeyondTheGamesListsMakeKeysOnlyForTheLists) {
    engine::LogCapture log;
    // Counts like these once made keys without end; the lists bound them now.
    MakePrefs(1000, -5, 1000, 250, /*testing=*/true);
    Frames(1);
    int achievements = 0, claimed = 0, vehicles = 0, deliveries = 0;
    for (const auto& e : eng().prefs().All()) {
        // rfind with position 0 tests for a prefix, and the bool adds 0 or 1.
        // "AchievementClaimedPrefs" does not begin with "AchievementPrefs", so the two counts stay
        // apart.
        achievements += e.key.rfind("AchievementPrefs", 0) == 0;
        claimed += e.key.rfind("AchievementClaimedPrefs", 0) == 0;
        // Delivery keys also begin with "VehiclePrefs" and must be left out here, or they would be
        // counted in both totals.
        vehicles +=
            e.key.rfind("VehiclePrefs", 0) == 0 && e.key.find("Delivery") == std::string::npos;
        deliveries += e.key.rfind("VehiclePrefsDelivery", 0) == 0;
    }
    EXPECT_EQ(achievements, game::kAchievementCount);
    EXPECT_EQ(claimed, game::kAchievementCount);
    // The 1000 asked for is cut to 64.
    EXPECT_EQ(vehicles, 64);
    EXPECT_EQ(deliveries, 1);  // the first of each list is always owned
    EXPECT_FALSE(Prefs::HasKey("AchievementPrefs" + std::to_string(game::kAchievementCount)));
    // The 9 is written out, so it names the last achievement only while the list has ten entries;
    // a longer list needs a new number here.
    EXPECT_EQ(Prefs::GetInt("AchievementPrefs9"), 1);  // the test switch reached the last one
    for (const char* field :
         {"totalAchievements is 1000", "totalVehicles is 1000", "totalDeliveryVehicles is -5"})
        EXPECT_TRUE(log.Contains(field)) << field;
}

TEST_F(PlayersPrefsTest, SplashCountsAreTheLengthsOfTheGamesLists) {
    Load("Splash");
    engine::GameObject* boot = engine::GameObject::Find("Boot");
    ASSERT_NE(boot, nullptr);
    auto* prefs = boot->GetComponent<game::PlayersPrefs>();
    ASSERT_NE(prefs, nullptr);
    // The counts are copied before the gameplay scene loads, because the splash object behind the
    // pointer may not outlive that load.
    const int achievements = prefs->totalAchievements, vehicles = prefs->totalVehicles;
    const int deliveries = prefs->totalDeliveryVehicles;

    LoadGamePlay(0);
    Frames(1);
    auto* refs = game::ReferenceManager::Instance();
    ASSERT_NE(refs, nullptr);
    game::GameManager* gm = refs->GameManager.Get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(achievements, game::kAchievementCount);
    EXPECT_EQ(vehicles, static_cast<int>(gm->VehiclePrefabs.size()));
    // The game has a single delivery prefab reference rather than a list, so the count can only be
    // 1 or 0.
    EXPECT_EQ(deliveries, gm->DeliveryVehiclePrefab ? 1 : 0);
}

TEST_F(PlayersPrefsTest, CashThatCannotBeReadIsNamedAndKeptBeforeItIsReplaced) {
    const struct {
        const char* name;
        // Pasted directly into the INSERT below; in these rows 2 marks a text value and 0 an int.
        const char* row;     // type and value, as SQL
        const char* quoted;  // the value as SQLite quotes it
        const char* named;
        int cashAfterStartup;  // what the game then reads
    } cases[] = {
        // Text in a count reads as no cash; the first cash change writes over it.
        {"text", "2, 'lots'", "'lots'", "'CashPrefs' holds text \"lots\"", 0},
        // An int too large reads as missing: start-up gives the starting cash.
        {"beyond 32 bits", "0, 99999999999", "99999999999", "'CashPrefs' holds int 99999999999",
         250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own store. The fixture is closed before its files are deleted and
        // opened again once the bad row is in place; the pair also leaves it open for the final
        // TearDown.
        TearDown();
        for (const auto& f : std::filesystem::directory_iterator(data_.path()))
            std::filesystem::remove_all(f.path());
        { engine::PrefsStore(data_.path() / "prefs.db").SetInt("LevelsPrefs", 4); }
        // The temporary store above has created the file with its table and closed it again, so
        // the raw insert finds a table to write to.
        ASSERT_EQ(testing_support::RawSqlite(data_.path() / "prefs.db")
                      .Exec(std::string("INSERT INTO prefs VALUES ('CashPrefs', ") + c.row + ")"),
                  0);
        SetUp();

        engine::LogCapture log;
        MakePrefs(3, 1, game::kAchievementCount, 250);
        Frames(1);
        // The text case reads 0 and reaches 10 after the credit. The oversized int exceeds
        // 2147483647, is replaced by the starting 250 and reaches 260.
        EXPECT_EQ(game::PlayersPrefs::GetCash(), c.cashAfterStartup);
        game::PlayersPrefs::CreditCash(10);
        EXPECT_EQ(game::PlayersPrefs::GetCash(), c.cashAfterStartup + 10);
        EXPECT_EQ(Prefs::GetInt("LevelsPrefs"), 4);
        EXPECT_TRUE(log.Contains(c.named));
        // The copy is read after the credit has replaced the cash, so it must still hold the
        // unreadable original. LevelsPrefs in it shows that readable keys are kept as well.
        ASSERT_TRUE(eng().prefs().RepairCopy().has_value());
        testing_support::RawSqlite copy(*eng().prefs().RepairCopy());
        EXPECT_EQ(copy.Quoted("CashPrefs"), c.quoted);
        EXPECT_EQ(copy.Quoted("LevelsPrefs"), "4");
    }
}

TEST_F(PlayersPrefsTest, TestSwitchUnlocksEverything) {
    MakePrefs(3, 2, 4, 250, /*testing=*/true);
    Frames(1);
    // The test switch overrides the starting cash of 250 passed above.
    EXPECT_EQ(Prefs::GetInt("CashPrefs"), 100000);
    // 30, 40 and 10 unlock every level of the three modes; they must follow any change in the
    // number of levels.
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
    // Assigned before the first frame, in which the display starts and writes the saved cash to
    // its texts.
    cash->CashTexts = {text};
    Prefs::SetInt("CashPrefs", 300);
    Frames(1);
    EXPECT_EQ(text->text, "300");  // shown when the display starts

    // No frame runs between this call and the checks, so the credit itself must update the text:
    // 300 + 1250 = 1550.
    game::PlayersPrefs::CreditCash(1250);
    EXPECT_EQ(Prefs::GetInt("CashPrefs"), 1550);
    EXPECT_EQ(text->text, "1550");

    text->text = "stale";
    game::PlayersPrefs::CreditCash(0);  // same value, display still refreshed
    EXPECT_EQ(text->text, "1550");

    game::PlayersPrefs::DebitCash(2000);  // no clamping: the purchase checks first
    // 1550 - 2000 = -450 is saved and shown as it is, so a caller has to compare price and cash
    // before debiting.
    EXPECT_EQ(game::PlayersPrefs::GetCash(), -450);
    EXPECT_EQ(text->text, "-450");
}

TEST_F(PlayersPrefsTest, CashChangeWithoutADisplayStillSaves) {
    // This test makes no CashController, so the refresh has no display to reach and the sum must
    // be saved regardless.
    Prefs::SetInt("CashPrefs", 10);
    game::PlayersPrefs::CreditCash(5);
    EXPECT_EQ(Prefs::GetInt("CashPrefs"), 15);
}

}  // namespace

namespace {

// Saved progress is ready once every PlayersPrefs that came alive has made
// its keys; one switched off or destroyed before it ran is not waited for.
TEST_F(PlayersPrefsTest, SavedProgressIsReadyOnceEveryLivePlayersPrefsHasMadeItsKeys) {
    EXPECT_TRUE(game::PlayersPrefs::Ready()) << "nothing to wait for";
    game::PlayersPrefs* first = MakePrefs(3, 1, game::kAchievementCount, 0);
    // The component counts as pending from its activation until the frame in which it makes its
    // keys.
    EXPECT_FALSE(game::PlayersPrefs::Ready());
    Frames(1);
    EXPECT_TRUE(game::PlayersPrefs::Ready());
    EXPECT_TRUE(engine::Prefs::HasKey("CashPrefs"));

    // The keys already exist and the first one has run, yet a new live one makes progress unready
    // again: readiness follows the components, not the keys.
    game::PlayersPrefs* off = MakePrefs(3, 1, game::kAchievementCount, 0);
    EXPECT_FALSE(game::PlayersPrefs::Ready());
    off->SetEnabled(false);
    EXPECT_TRUE(game::PlayersPrefs::Ready()) << "a switched-off one will not run";
    // Switching it back on before it has run makes it pending once more, so it is awaited when it
    // is destroyed next.
    off->SetEnabled(true);
    EXPECT_FALSE(game::PlayersPrefs::Ready());
    engine::Destroy(off->gameObject());
    Frames(1);
    EXPECT_TRUE(game::PlayersPrefs::Ready());
    // Switching one off after it ran changes nothing.
    first->SetEnabled(false);
    EXPECT_TRUE(game::PlayersPrefs::Ready());
}

}  // namespace
