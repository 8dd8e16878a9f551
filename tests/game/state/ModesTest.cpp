/*
 * Checks the rules of the five game modes, first through the lookup functions and then in the
 * running gameplay scene. The table kModeCases holds the expected behaviour of each mode, and
 * every scene test loops over it, loading the scene again for each row. Saved keys carry over from
 * row to row within a test, so the loops reset them or use a different level index. SCOPED_TRACE
 * adds the mode number to a failure, which would otherwise not say which row broke.
 */
#include "game/state/Modes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelCompleteController.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/levels/PlaceholderLevel.h"
#include "game/menus/Loading.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/SpeedMeterController.h"
#include "packages/vehicle/VehicleController.h"
#include "sdk/analytics/ProgressionAnalyticsSdk.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using SV = game::StaticVariables;

TEST(ModesLookupTest, EveryModeHasItsRowAndOtherNumbersHaveNone) {
    // A sixth mode added to the game fails here first, as a reminder that the loop below names its
    // modes by hand.
    ASSERT_EQ(game::AllModes().size(), 5u);
    for (game::Modes m : {game::Modes::Career, game::Modes::Parking, game::Modes::Free,
                          game::Modes::OpenWorld, game::Modes::Delivery}) {
        EXPECT_EQ(game::ModeInfoOf(m).mode, m);
        ASSERT_NE(game::FindMode(static_cast<int>(m)), nullptr);
        EXPECT_EQ(game::FindMode(static_cast<int>(m))->mode, m);
    }
    // -1 and 5 lie directly outside the valid numbers 0 to 4, so both ends of the range are
    // tested.
    for (int bad : {-1, 5, 99}) EXPECT_EQ(game::FindMode(bad), nullptr) << bad;
    EXPECT_STREQ(game::ModesName(game::Modes::OpenWorld), "OpenWorld");
    EXPECT_STREQ(game::ModesName(static_cast<game::Modes>(9)), "Unknown");
}

TEST(ModesLookupTest, AModeIdThatIsNoModeIsReportedOnceAndPlaysAsCareer) {
    // This test has no fixture and the variables are static, so it resets them before it starts
    // and again at the end to keep a bad ModeID from reaching other tests.
    SV::ResetAllForTest();
    engine::LogCapture log;
    SV::ModeID = 7;
    // Three reads of the same bad ID give one error. A different bad ID, -2, is reported anew and
    // makes two, and the valid ID 1 adds none.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game::CurrentModeInfo().mode, game::Modes::Career);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("ModeID 7 is not a game mode"));
    SV::ModeID = -2;
    game::CurrentModeInfo();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    SV::ModeID = 1;
    EXPECT_EQ(game::CurrentModeInfo().mode, game::Modes::Parking);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    SV::ResetAllForTest();
}

// What a player sees of each mode, one row per mode. The tests below play
// the gameplay scene in each mode and check that the orchestrator, the HUD
// and the result panel act on that mode's rules.
struct ModeCase {
    int mode;
    // built with VehicleID 1 at LevelID 4
    const char* vehicle;
    // Scene object that must be the parent of the loaded level. Free and open world have no parent
    // of their own and expect the career one.
    const char* levelParent;
    // The city flag is also the expected state of the petrol pumps.
    bool city, parkingLot, stops;
    float farClip;
    // The text counts levels from 1, so LevelID 4 appears as "Level 5"; modes without level
    // progress report the mode alone.
    const char* startProgression;
    const char* trialKey;  // cleared when the level starts
    // progress
    const char* unlockKey;  // null: no level progress
    // A count, so the highest LevelID is one less. It is not read when unlockKey is null.
    int levels;
    // The level index is appended to form the saved key.
    const char* bestTimePrefix;  // null: none kept
    // results
    bool star2At59, star2At61, star2At181, star3Always, speedStar;
    // HUD and leaving
    const char* title;
    // backToModeScreen is the flag expected after Home. For modes without level progress it also
    // decides whether Next leads to the menu; modes with progress set the flag on Next after their
    // last level, even where this is false.
    bool clock, coins, backToModeScreen;
};

// The rows are filled by position, so a field added to ModeCase needs its value at the same place
// in all five rows; a misplaced bool would still compile.
const ModeCase kModeCases[] = {
    {0,
     "Coach",
     "LevelsCareer",
     true,
     false,
     true,
     1000,
     "Mode 0 Level 5",
     "VehicleTrialPrefsPV1",
     "LevelsPrefs",
     30,
     "levelcompleteTime",
     true,
     true,
     false,
     false,
     true,
     "LEVEL 05",
     true,
     true,
     false},
    {1,
     "Coach",
     "LevelsParking",
     false,
     true,
     false,
     500,
     "Mode 1 Level 5",
     "VehicleTrialPrefsPV1",
     "LevelsParkingPrefs",
     40,
     "parklevelcompTime",
     true,
     false,
     false,
     false,
     false,
     "LEVEL 05",
     true,
     false,
     false},
    {2,       "Coach",  "LevelsCareer",
     true,    false,    true,
     1000,    "Mode 2", "VehicleTrialPrefsPV1",
     nullptr, 1,        nullptr,
     false,   false,    false,
     false,   false,    "FREE MODE",
     false,   false,    true},
    {3,       "Coach", "LevelsCareer", true,  false, true,  1000,  "Mode 3", "VehicleTrialPrefsPV1",
     nullptr, 1,       nullptr,        false, false, false, false, false,    "OPEN WORLD",
     false,   false,   false},
    {4,
     "DeliveryTukTuk",
     "LevelsDelivery",
     true,
     false,
     false,
     1000,
     "Mode 4 Level 5",
     "VehicleTrialPrefsDV1",
     "LevelsDeliveryPrefs",
     10,
     "deliverylevelcompTime",
     true,
     true,
     false,
     true,
     false,
     "LEVEL 05",
     true,
     false,
     false},
};

const char* const kUnlockKeys[] = {"LevelsPrefs", "LevelsParkingPrefs", "LevelsDeliveryPrefs"};

// The helpers look the objects up again on each call, so a call made after LoadGamePlay does not
// use a pointer from the scene before it.
class ModesTest : public testing_support::GameFixture {
protected:
    game::GameManager& Gm() { return *game::ReferenceManager::CurrentGameManager(); }
    game::UIController& Hud() { return *game::ReferenceManager::Instance()->UIController; }
    // The scene named on the loading screen shows where Next or Home leads.
    std::string LoadingScene() { return Hud().LoadingBG->GetComponent<game::Loading>()->SceneName; }
    // An unset reference counts as inactive, so a row that expects false passes whether the object
    // is absent or switched off.
    static bool Active(const engine::Ref<GameObject>& o) { return o && o->activeSelf(); }
};

TEST_F(ModesTest, TheOrchestratorBuildsEachModeFromItsRow) {
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.mode);
        // The size check below expects this row's start event alone, so events of earlier rows
        // must go first.
        sdk::ProgressionAnalyticsSdk::ClearLogged();
        // Both trials are switched on again for every row, because the row before ended one of
        // them. This also lets the test see that the other family's trial is left running.
        Prefs::SetInt("VehicleTrialPrefsPV1", 1);
        Prefs::SetInt("VehicleTrialPrefsDV1", 1);
        LoadGamePlay(c.mode, 4, 1);
        game::GameManager& gm = Gm();
        ASSERT_TRUE(gm.CurrentVehicle && gm.CurrentLevel);
        EXPECT_EQ(gm.CurrentVehicle->name, c.vehicle);
        EXPECT_EQ(gm.CurrentLevel->transform().parent(), GameObject::Find(c.levelParent));
        EXPECT_EQ(Active(gm.CareerCity), c.city);
        EXPECT_EQ(Active(gm.PetrolPumps), c.city);
        EXPECT_EQ(Active(gm.ParkingEnv), c.parkingLot);
        EXPECT_EQ(Active(gm.StopControl), c.stops);
        EXPECT_FLOAT_EQ(game::ReferenceManager::Instance()->MainCam->farClipPlane, c.farClip);
        auto progression = sdk::ProgressionAnalyticsSdk::Logged();
        ASSERT_EQ(progression.size(), 1u);
        EXPECT_EQ(progression[0].text, c.startProgression);
        Frames(1);  // the orchestrator starts: the trial of this mode's vehicle family ends
        // Only the delivery row names the DV1 key. There DV1 must drop to 0 while PV1 stays 1; in
        // the other four rows it is the other way round.
        const bool delivery = std::string(c.trialKey) == "VehicleTrialPrefsDV1";
        EXPECT_EQ(Prefs::GetInt("VehicleTrialPrefsDV1"), delivery ? 0 : 1);
        EXPECT_EQ(Prefs::GetInt("VehicleTrialPrefsPV1"), delivery ? 1 : 0);
    }
}

TEST_F(ModesTest, EachModeUnlocksSkipsAndGoesOnByItsOwnLevels) {
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.mode);
        // Every key starts at 1, so for modes without progress any unlock written by mistake shows
        // up in the check further down.
        for (const char* key : kUnlockKeys) Prefs::SetInt(key, 1);
        if (c.unlockKey) {
            const int secondToLast = c.levels - 2, last = c.levels - 1;
            // Completing the highest unlocked level opens the last one.
            Prefs::SetInt(c.unlockKey, c.levels - 1);
            // The key holds the number of unlocked levels. For career, with 30 levels, 29 means
            // that indexes 0 to 28 are open; completing index 28 must raise it to 30.
            LoadGamePlay(c.mode, secondToLast);
            Gm().UnlockLevel();
            EXPECT_EQ(Prefs::GetInt(c.unlockKey), c.levels);
            LoadGamePlay(c.mode, last);
            Gm().UnlockLevel();
            EXPECT_EQ(Prefs::GetInt(c.unlockKey), c.levels) << "nothing lies past the last";
            // A skip moves on from the second to last and replays the last.
            LoadGamePlay(c.mode, secondToLast);
            Gm().OnSkipLevel();
            EXPECT_EQ(SV::LevelID, last);
            LoadGamePlay(c.mode, last);
            Gm().OnSkipLevel();
            EXPECT_EQ(SV::LevelID, last);
            // Next goes on from the second to last; after the last the mode is done.
            LoadGamePlay(c.mode, secondToLast);
            // Cleared beforehand, so that the value read after Next comes from this call and not
            // from an earlier row.
            SV::CameFromGamePlay_Next_ModeDone = false;
            Hud().Next();
            EXPECT_EQ(SV::LevelID, last);
            EXPECT_EQ(LoadingScene(), "GamePlay");
            EXPECT_FALSE(SV::CameFromGamePlay_Next_ModeDone);
            LoadGamePlay(c.mode, last);
            Hud().Next();
            // LevelID stays on the last level instead of running one past the end; the flag and
            // the menu scene carry the news that the mode is done.
            EXPECT_EQ(SV::LevelID, last);
            EXPECT_EQ(LoadingScene(), "Menu");
            EXPECT_TRUE(SV::CameFromGamePlay_Next_ModeDone);
        } else {
            LoadGamePlay(c.mode, 0);
            Gm().UnlockLevel();
            Gm().OnSkipLevel();
            EXPECT_EQ(SV::LevelID, 0);
            for (const char* key : kUnlockKeys) EXPECT_EQ(Prefs::GetInt(key), 1) << key;
            LoadGamePlay(c.mode, 0);
            SV::CameFromGamePlay_Next_ModeDone = false;
            // In open world Next must leave the loading screen's target alone, whatever it was, so
            // the old value is the expected one.
            const std::string before = LoadingScene();
            Hud().Next();
            EXPECT_EQ(SV::CameFromGamePlay_Next_ModeDone, c.backToModeScreen);
            EXPECT_EQ(LoadingScene(), c.backToModeScreen ? std::string("Menu") : before);
        }
    }
}

TEST_F(ModesTest, EachModeScoresItsResultsByItsOwnRules) {
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.mode);
        // The three times lie on both sides of each limit: parking loses the second star between
        // 59 and 61 seconds, career and delivery between 61 and 181. Free and open world earn it
        // at none of them.
        struct Run {
            float elapsed;
            bool star2;
        } runs[] = {{59, c.star2At59}, {61, c.star2At61}, {181, c.star2At181}};
        for (const Run& r : runs) {
            SCOPED_TRACE(r.elapsed);
            // Each mode plays its own level index, so keys left by the
            // modes before cannot pass for this one's.
            LoadGamePlay(c.mode, c.mode);
            Gm().CurrentLevel->SetActive(false);  // no clock of its own
            Frames(1);
            game::Timer* timer = game::ReferenceManager::Instance()->Timer.Get();
            ASSERT_NE(timer, nullptr);
            GameObject* panel = GameObject::Create("ResultPanel");
            // Kept inactive until the star flag and the times are set, because the result panel
            // scores from them once it is shown.
            panel->SetActive(false);
            panel->AddComponent<game::LevelCompleteController>();
            // Cleared before every run, so a third star seen afterwards was given by the result
            // panel.
            SV::star_3_Earned = false;
            SV::initialTotalLevelTime = 300;
            // The elapsed time is the total less what is left: 241 seconds left of 300 make a run
            // of 59.
            timer->m_leftTime = 300 - r.elapsed;
            panel->SetActive(true);
            Frames(1);
            EXPECT_TRUE(SV::star_1_Earned);
            EXPECT_EQ(SV::star_2_Earned, r.star2);
            EXPECT_EQ(SV::star_3_Earned, c.star3Always);
        }
        // The best time is kept under the mode's own key, and only there.
        for (const char* prefix :
             {"levelcompleteTime", "parklevelcompTime", "deliverylevelcompTime"}) {
            // The level index equals the mode number here, so delivery looks for
            // "deliverylevelcompTime4".
            const std::string key = prefix + std::to_string(c.mode);
            const bool own = c.bestTimePrefix && std::string(prefix) == c.bestTimePrefix;
            EXPECT_EQ(Prefs::HasKey(key), own) << key;
            if (own) {
                // The 59 of the first run must survive the slower runs of 61 and 181 seconds.
                EXPECT_EQ(Prefs::GetInt(key), 59) << key;
            }
        }

        // The speed meter's third star.
        LoadGamePlay(c.mode, 0);
        Frames(1);
        auto* meter = dynamic_cast<game::SpeedMeterController*>(
            game::ReferenceManager::Instance()->SpeedMeterController.Get());
        ASSERT_NE(meter, nullptr);
        // 75 is above the 60 asked for, so the speed is sufficient in every mode and only the
        // mode's rule decides about the star.
        meter->Star_3_EarnSpeed = 60;
        Gm().CurrentVehicle->GetComponent<packages::VehicleController>()->SetSpeedForTest(75);
        Frames(1);
        // Delivery's last result run left the third star earned, yet its row expects false here,
        // so this also depends on the new level having cleared the flag.
        EXPECT_EQ(SV::star_3_Earned, c.speedStar);
    }
}

TEST_F(ModesTest, EachModeShowsItsOwnHudAndWayHome) {
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.mode);
        LoadGamePlay(c.mode, 4);
        // Give every stand-in level a time limit before it starts: only the
        // timed modes run it. (A real level brings its own.)
        if (auto* standIn = Gm().CurrentLevel->GetComponent<game::PlaceholderLevel>())
            standIn->Minutes = 1;
        Seconds(0.2f);
        EXPECT_EQ(Hud().TimerPanel->activeSelf(), c.clock);

        GameObject* labels = GameObject::Create("Labels");
        auto* title = GameObject::Create("Title", labels)->AddComponent<engine::Text>();
        auto* coins = GameObject::Create("Coins", labels)->AddComponent<engine::Text>();
        // The HUD is pointed at texts made here, so the test can read exactly what it writes.
        Hud().ObjPanelLvlNoText = title;
        Hud().CoinCounterTxt = coins;
        Hud().SetObjLvlTexts();
        // The title counts from 1 and pads to two digits: LevelID 4 gives "LEVEL 05".
        EXPECT_EQ(title->text, c.title);
        SV::CurrentCoins = 3;
        SV::TotalCoins = 12;
        // A marker text tells a counter that was left alone from one that was rewritten.
        coins->text = "unchanged";
        Hud().UpdateCoinsCounter();
        EXPECT_EQ(coins->text, c.coins ? "03 / 12" : "unchanged");

        // Home leads to the menu in all five modes; the flag alone separates free mode, so it must
        // be false before the call.
        SV::CameFromGamePlay_Next_ModeDone = false;
        Hud().Home();
        EXPECT_EQ(LoadingScene(), "Menu");
        EXPECT_EQ(SV::CameFromGamePlay_Next_ModeDone, c.backToModeScreen);
    }
}

}  // namespace
