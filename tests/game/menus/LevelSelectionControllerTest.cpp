/*
 * Walks the level grid as a player does, from the main panel through a mode and the garage, and
 * checks the buttons, the details and the level that finally runs. The saved count of open levels
 * decides each button's state, and the chosen position is kept in the static LevelID, which the
 * gameplay scene turns into the level played. Positions and LevelID count from 0, while level
 * numbers and the game manager's currentLevelid count from 1. Rewards are granted directly, so no
 * ad has to be shown.
 */
#include "game/menus/LevelSelectionController.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/menus/ModesController.h"
#include "game/services/ads/RewardedAdsController.h"
#include "game/state/StaticVariables.h"
#include "support/MenuFixture.h"

namespace {

using SV = game::StaticVariables;

class LevelSelectionControllerTest : public testing_support::MenuFixture {
protected:
    // The level grid of a mode, the way a player reaches it: mode, garage, select.
    void ShowGrid(int mode) {
        Press("MenuCanvas/MainPanel/PlayButton");
        Modes().ModePressed(mode);
        Press("MenuCanvas/VehiclesPanel/VehicleSelectionPanel/SelectBtn");
        ASSERT_TRUE(Shown("MenuCanvas/LevelsPanel"));
    }
    // The position counts from 0. The grid must already be shown, because the list belongs to the
    // current mode and its pointer is followed without a check.
    game::LevelAttributes& Level(int position) {
        return *(*Grid().currentLevelAttrData)[static_cast<size_t>(position)].Get();
    }
    std::string SpriteOf(int position) { return Level(position).LevelBtnsImg->sprite->name; }
    bool Tappable(int position) {
        return Level(position).gameObject()->GetComponent<engine::Button>()->IsInteractable();
    }
    static constexpr const char* kDetails = "MenuCanvas/LevelsPanel/Details";
};

// Three Career levels open: the first three are open (the third chosen), the
// fourth carries the unlock badge, the rest a play-once button.
TEST_F(LevelSelectionControllerTest, TheGridShowsEachLevelsState) {
    SeasonedPlayer();
    // The value is a count of open levels: with 3, positions 0 to 2 are open and position 3 is the
    // first locked one. It is saved before the menu opens so that the grid is built from it.
    engine::Prefs::SetInt(SV::LevelsPrefs, 3);
    OpenMenu();
    ShowGrid(0);
    ASSERT_NE(Grid().currentLevelAttrData, nullptr);
    ASSERT_EQ(Grid().currentLevelAttrData->size(), 30u) << "as many buttons as Career has levels";
    // The highest open level is chosen at first: count 3 gives position 2.
    EXPECT_EQ(SV::LevelID, 2);
    EXPECT_TRUE(Shown(std::string(kDetails) + "/PlayBtn"));
    for (int p = 0; p < 30; ++p) {
        SCOPED_TRACE("position " + std::to_string(p));
        game::LevelAttributes& l = Level(p);
        std::string want = p < 2    ? "menus/LevelUnlocked"
                           : p == 2 ? "menus/LevelSelected"
                           : p == 3 ? "menus/LevelFirstLocked"
                                    : "menus/LevelLocked";
        EXPECT_EQ(SpriteOf(p), want);
        EXPECT_EQ(l.UnlockLevelObj->activeSelf(), p == 3);
        EXPECT_EQ(l.PlayLevelOnceBtn->activeSelf(), p > 3);
        EXPECT_EQ(l.SelectedBackDropObject->activeSelf(), p == 2);
        // The first locked level takes a tap too, because that tap asks for the unlock reward;
        // those after it do not.
        EXPECT_EQ(Tappable(p), p <= 3);
        EXPECT_EQ(l.LevelNoTxt->text, std::to_string(p + 1));
    }
    EXPECT_TRUE(Shown("MenuCanvas/LevelsPanel/Career_title"));
    EXPECT_FALSE(Shown("MenuCanvas/LevelsPanel/LevelScrollSnap_Parking"));
}

// The details come from the level's own template.
TEST_F(LevelSelectionControllerTest, TheDetailsAreTheLevelsOwn) {
    SeasonedPlayer();
    // With 29 open, position 29 is the first locked level and still takes a tap, so the details of
    // all 30 levels can be reached by pressing.
    engine::Prefs::SetInt(SV::LevelsPrefs, 29);
    OpenMenu();
    ShowGrid(0);
    Level(0).gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(SV::LevelID, 0);
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Title"), "LEVEL 01");
    // The texts of levels/career/LevelCareer01, as its settings have them.
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Desc"),
              "Leave the terminal and pick up the passengers waiting at Elm Grove.");
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Star1/Text"), "Drop the passengers at Kings Park");
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Star2/Text"), "Finish within 3:00");
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Time/Value"), "03:00");
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Reward/Value"), "500");
    EXPECT_TRUE(Level(0).SelectedBackDropObject->activeSelf());
    // Position 7 is open as well, so its missing mark comes from not being chosen, not from a
    // lock.
    EXPECT_FALSE(Level(7).SelectedBackDropObject->activeSelf()) << "one level is marked at a time";

    // A late level's own details (levels/career/LevelCareer27).
    Level(26).gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Title"), "LEVEL 27");
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Time/Value"), "06:00");
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Reward/Value"), "1850");

    // The last level's own (levels/career/LevelCareer30).
    Level(29).gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Title"), "LEVEL 30");
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Time/Value"), "06:30");
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Reward/Value"), "2500");

    // A level still being built (a template without settings: no time, no
    // reward) shows its number and lock state all the same.
    Level(29).LevelTime.clear();
    Level(29).LevelReward.clear();
    Level(29).gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Title"), "LEVEL 30");
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Time/Value"), "--:--");
    EXPECT_EQ(TextOf(std::string(kDetails) + "/Reward/Value"), "-");
}

// After Career level 1 is completed (the keys completion writes), level 2 is open.
TEST_F(LevelSelectionControllerTest, ACompletedFirstLevelOpensTheSecond) {
    SeasonedPlayer();
    OpenMenu();
    ShowGrid(0);
    EXPECT_EQ(SpriteOf(1), "menus/LevelFirstLocked");
    // The play button may be shown for position 0, which is open, so only the pairing with the
    // locked position 1 is ruled out.
    EXPECT_FALSE(Shown(std::string(kDetails) + "/PlayBtn") && SV::LevelID == 1);

    // The keys are written by hand, and the menu is opened again so that the grid is rebuilt from
    // them.
    engine::Prefs::SetInt(SV::LevelsPrefs, 2);
    engine::Prefs::SetInt("levelcompleteTime0", 95);
    OpenMenu();
    ShowGrid(0);
    EXPECT_EQ(SV::LevelID, 1) << "the highest open level is chosen";
    EXPECT_EQ(SpriteOf(1), "menus/LevelSelected");
    EXPECT_TRUE(Tappable(1));
    EXPECT_EQ(SpriteOf(2), "menus/LevelFirstLocked");
    EXPECT_TRUE(Shown(std::string(kDetails) + "/PlayBtn"));
}

TEST_F(LevelSelectionControllerTest, TheUnlockRewardOpensTheFirstLockedLevelAndPlaysIt) {
    SeasonedPlayer();
    engine::Prefs::SetInt(SV::LevelsPrefs, 3);
    OpenMenu();
    ShowGrid(0);
    Level(3).gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(SV::LevelID, 3) << "the tap chooses the level it asks for";
    EXPECT_FALSE(Shown(std::string(kDetails) + "/PlayBtn"));
    game::RewardedAdsController* ads = game::RewardedAdsController::Instance();
    ASSERT_NE(ads, nullptr);
    // The tap leaves the kind of reward it wants on the ads controller. AwardReward acts on that
    // kind, so it is checked before the reward is given.
    ASSERT_EQ(ads->rewardAdType, game::RewardAdType::UnlockLevel);
    ads->AwardReward();
    // Up to the moment the loading screen comes (it does not linger once the level is read).
    ASSERT_TRUE(eng().RunUntil(
        [] {
            engine::GameObject* canvas = engine::GameObject::Find("MenuCanvas");
            engine::GameObject* loading = canvas ? canvas->transform().Find("Loading") : nullptr;
            return loading && loading->activeInHierarchy();
        },
        2.0f, 1.0f / 60.0f));
    // The reward adds one open level, from 3 to 4, which makes position 3 the highest open one.
    EXPECT_EQ(engine::Prefs::GetInt(SV::LevelsPrefs), 4);
    EXPECT_EQ(SV::LevelID, 3);
    EXPECT_FALSE(Shown("MenuCanvas/LevelsPanel"));
    ASSERT_TRUE(ReachedGamePlay());
    Frames(2);
    // LevelID 3 is a position, and the level played is one more, number 4.
    EXPECT_EQ(game::ReferenceManager::CurrentGameManager()->currentLevelid, 4)
        << "level 4 is played";
}

TEST_F(LevelSelectionControllerTest, WithoutTheRewardNothingIsUnlocked) {
    SeasonedPlayer();
    engine::Prefs::SetInt(SV::LevelsPrefs, 3);
    OpenMenu();
    ShowGrid(0);
    Level(3).gameObject()->GetComponent<engine::Button>()->Press();
    // Time passes with no reward given, so an unlock that started by itself would show up here.
    Seconds(2);
    EXPECT_EQ(engine::Prefs::GetInt(SV::LevelsPrefs), 3);
    EXPECT_TRUE(Shown("MenuCanvas/LevelsPanel"));
    // A further locked level takes no tap at all.
    EXPECT_FALSE(Tappable(5));
    // The handler is called directly, past the disabled button. It must refuse position 6 itself
    // and leave LevelID at 3, where the earlier tap put it.
    Grid().OnLevelButton(6);
    EXPECT_EQ(SV::LevelID, 3);
}

// Play-once: the locked level starts, flagged as a trial; its completion
// unlocks nothing, and the flag is cleared when the grid is next shown.
TEST_F(LevelSelectionControllerTest, PlayOnceStartsALockedLevelWithoutUnlockingIt) {
    SeasonedPlayer();
    engine::Prefs::SetInt(SV::LevelsPrefs, 2);
    OpenMenu();
    ShowGrid(0);
    Press(Level(5).PlayLevelOnceBtn->Path());
    EXPECT_EQ(SV::LevelID, 5);
    // Asking for the trial does not set the flag; only the earned reward does.
    EXPECT_EQ(engine::Prefs::GetInt(SV::LevelTrialAwardedPrefs), 0);
    EarnReward(game::RewardAdType::PlayLevelOnce);
    EXPECT_EQ(engine::Prefs::GetInt(SV::LevelTrialAwardedPrefs), 1);
    ASSERT_TRUE(ReachedGamePlay());
    Frames(2);
    game::GameManager* gm = game::ReferenceManager::CurrentGameManager();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->currentLevelid, 6) << "level 6 is played";
    gm->UnlockLevel();  // what the level's completion does
    // The count is still 2 because the trial flag was set when UnlockLevel ran. Without that
    // check, playing level 6 would open levels the player has not reached.
    EXPECT_EQ(engine::Prefs::GetInt(SV::LevelsPrefs), 2);

    OpenMenu();
    ShowGrid(0);
    // If the flag outlived the trial, the next normal completion would unlock nothing either.
    EXPECT_EQ(engine::Prefs::GetInt(SV::LevelTrialAwardedPrefs), 0);
}

// Each mode's grid has as many levels as the mode table says.
TEST_F(LevelSelectionControllerTest, EachModeHasItsOwnGrid) {
    SeasonedPlayer();
    OpenMenu();
    struct Case {
        int mode;
        size_t levels;
        const char* list;
    };
    // The modes are tried one after another in the same run, so a list or a chosen level left over
    // from the previous mode would fail the checks. Career comes last although its number is 0.
    for (const Case& c :
         {Case{1, 40, "LevelScrollSnap_Parking"}, Case{4, 10, "LevelScrollSnap_Delivery"},
          Case{0, 30, "LevelScrollSnap_Career"}}) {
        SCOPED_TRACE(c.list);
        OpenMenu();
        ShowGrid(c.mode);
        ASSERT_NE(Grid().currentLevelAttrData, nullptr);
        EXPECT_EQ(Grid().currentLevelAttrData->size(), c.levels);
        EXPECT_TRUE(Shown(std::string("MenuCanvas/LevelsPanel/") + c.list));
        // A seasoned player with no saved level count has position 0 chosen in each of these
        // modes.
        EXPECT_EQ(SV::LevelID, 0);
    }
}

TEST_F(LevelSelectionControllerTest, PlayStartsTheChosenLevelAndBackReturnsToTheGarage) {
    SeasonedPlayer();
    engine::Prefs::SetInt(SV::LevelsPrefs, 3);
    OpenMenu();
    ShowGrid(0);
    Press("MenuCanvas/LevelsPanel/BackButton");
    EXPECT_FALSE(Shown("MenuCanvas/LevelsPanel"));
    EXPECT_TRUE(Shown("MenuCanvas/VehiclesPanel"));
    // From the garage, the select button leads to the grid again without passing through the mode
    // screen.
    Press("MenuCanvas/VehiclesPanel/VehicleSelectionPanel/SelectBtn");
    // Position 1 is pressed because position 2, the highest open level, is already chosen; the
    // level played must follow the press.
    Level(1).gameObject()->GetComponent<engine::Button>()->Press();
    Press(std::string(kDetails) + "/PlayBtn");
    for (const char* p : {"MenuCanvas/MainPanel", "MenuCanvas/ModesPanel", "MenuCanvas/LevelsPanel",
                          "MenuCanvas/VehiclesPanel"})
        EXPECT_FALSE(Shown(p)) << p;
    ASSERT_TRUE(ReachedGamePlay());
    Frames(2);
    EXPECT_EQ(game::ReferenceManager::CurrentGameManager()->currentLevelid, 2)
        << "level 2 is played";
}

TEST_F(LevelSelectionControllerTest, TheSwipeHintShowsOnlyTheFirstTime) {
    OpenMenu();
    ShowGrid(0);
    EXPECT_TRUE(Shown("MenuCanvas/LevelsPanel/SwipeInstPanel"));
    // Going back hides the hint, and the second visit in the same menu must not bring it back.
    Press("MenuCanvas/LevelsPanel/BackButton");
    EXPECT_FALSE(Shown("MenuCanvas/LevelsPanel/SwipeInstPanel"));
    Press("MenuCanvas/VehiclesPanel/VehicleSelectionPanel/SelectBtn");
    EXPECT_FALSE(Shown("MenuCanvas/LevelsPanel/SwipeInstPanel"));
}

}  // namespace
