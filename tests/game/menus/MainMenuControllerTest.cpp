/*
 * Covers the main menu from start-up to the gameplay scene: the first-run policy and overlay, the
 * panels that open by themselves, the exit dialog, links, settings, achievements and music. Two
 * kinds of state decide what opens: saved preferences, which outlast a program start, and static
 * run state, such as the return flags. The tests set these first, then open the menu, because it
 * reads them as it opens. OpenMenu returns to the menu within a run, while OpenMenuAfterStartUp
 * acts as a new program start.
 */
#include "game/menus/MainMenuController.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/menus/BGMusicController.h"
#include "game/state/StaticVariables.h"
#include "support/MenuFixture.h"

namespace {

using SV = game::StaticVariables;

constexpr const char* kMain = "MenuCanvas/MainPanel";
constexpr const char* kFirstPlay = "MenuCanvas/MainPanel_PlayBoundBG";
constexpr const char* kPrivacy = "MenuCanvas/PrivacyPolicyPanel";
constexpr const char* kModes = "MenuCanvas/ModesPanel";
constexpr const char* kGarage = "MenuCanvas/VehiclesPanel";
constexpr const char* kDaily = "MenuCanvas/DailyRewardsPanel";

class MainMenuControllerTest : public testing_support::MenuFixture {};

// A new player: the privacy policy opens by itself; accepting it shows the
// first-play overlay, whose PLAY starts Career level 1 with the first vehicle.
TEST_F(MainMenuControllerTest, ANewPlayerAcceptsThePolicyAndStartsCareerLevelOneAtOnce) {
    // Values from an earlier choice are planted so that the test shows the first-play button
    // resetting all three to 0, not merely finding them there.
    SV::VehicleID = 2;
    SV::LevelID = 5;
    SV::ModeID = 4;
    OpenMenuAfterStartUp();
    EXPECT_TRUE(Shown(kPrivacy));
    EXPECT_FALSE(Shown(kMain));
    EXPECT_FALSE(Shown(kFirstPlay)) << "the overlay waits for the policy";
    EXPECT_FALSE(SV::ShowPrivacyPolicy) << "the policy opens by itself once a run";

    Press("MenuCanvas/PrivacyPolicyPanel/Card/AcceptButton");
    EXPECT_EQ(engine::Prefs::GetInt("PrivacyPolicyAccepted"), 1);
    EXPECT_FALSE(Shown(kPrivacy));
    EXPECT_TRUE(Shown(kMain));
    EXPECT_TRUE(Shown(kFirstPlay));

    Press("MenuCanvas/MainPanel_PlayBoundBG/Card/PlayButton");
    EXPECT_EQ(SV::ModeID, 0);
    EXPECT_EQ(SV::LevelID, 0);
    EXPECT_EQ(SV::VehicleID, 0);
    EXPECT_TRUE(Shown("MenuCanvas/Loading"));
    ASSERT_TRUE(ReachedGamePlay());
    Frames(2);
    game::GameManager* gm = game::ReferenceManager::CurrentGameManager();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->CurrentVehicle.Get(), nullptr);
    EXPECT_EQ(gm->CurrentVehicle->name, "CityBus");
    // Entering the gameplay scene sets this key, which marks the player as no longer new.
    EXPECT_EQ(engine::Prefs::GetInt("InitialPlayBound"), 1);
}

// Declining closes the panel for this run only; the next program start opens
// it again. Its close button shows the overlay only to a player with no key at all.
TEST_F(MainMenuControllerTest, DecliningThePolicyAsksAgainAtTheNextStartOnly) {
    OpenMenuAfterStartUp();
    Press("MenuCanvas/PrivacyPolicyPanel/Card/DeclineButton");
    // Declining writes no key at all, so the next program start finds the policy still unanswered.
    EXPECT_FALSE(engine::Prefs::HasKey("PrivacyPolicyAccepted"));
    EXPECT_FALSE(Shown(kPrivacy));
    EXPECT_TRUE(Shown(kFirstPlay)) << "a player who has not played is offered the first level";

    OpenMenu();  // back in the menu in the same run
    EXPECT_FALSE(Shown(kPrivacy));

    OpenMenuAfterStartUp();  // the next program start
    EXPECT_TRUE(Shown(kPrivacy));
    Press("MenuCanvas/PrivacyPolicyPanel/Card/CloseButton");
    EXPECT_FALSE(Shown(kPrivacy));
    EXPECT_TRUE(Shown(kMain));
    EXPECT_FALSE(Shown(kFirstPlay))
        << "InitialPlayBound exists, so the close button adds no overlay";
}

TEST_F(MainMenuControllerTest, TheDailyRewardsOpenByThemselvesOnceAfterTheFirstLevel) {
    OpenMenu();
    EXPECT_FALSE(Shown(kDaily)) << "nothing before the first level was entered";
    engine::Prefs::SetInt("InitialPlayBound", 1);  // the gameplay scene was entered
    OpenMenu();
    EXPECT_TRUE(Shown(kDaily));
    // This saved key is what keeps the panel from opening again on the next visit to the menu.
    EXPECT_EQ(engine::Prefs::GetInt("ShowDailyRewardOnceOnGameStart"), 1);
    OpenMenu();
    EXPECT_FALSE(Shown(kDaily));
}

// What the HUD's exits leave in the run state decides where the menu opens.
TEST_F(MainMenuControllerTest, ReturnFlagsOpenTheModeScreenOrTheGarage) {
    struct Case {
        const char* what;
        bool modeDone, garage;
        bool main, modes, vehicles;
    };
    const Case cases[] = {
        {"home in Career", false, false, true, false, false},
        {"the end of a mode (next on its last level)", true, false, false, true, false},
        {"garage from the fail panel", false, true, false, false, true},
        {"garage in the Free mode: the mode screen, then the garage", true, true, false, false,
         true},
    };
    SeasonedPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both flags are set before the menu opens, since opening it uses them and clears them.
        // One left set would send a later, ordinary visit to the wrong screen.
        SV::CameFromGamePlay_Next_ModeDone = c.modeDone;
        SV::CameFromGamePlay_Garage = c.garage;
        OpenMenu();
        EXPECT_EQ(Shown(kMain), c.main);
        EXPECT_EQ(Shown(kModes), c.modes);
        EXPECT_EQ(Shown(kGarage), c.vehicles);
        EXPECT_FALSE(SV::CameFromGamePlay_Next_ModeDone) << "the flags are used once";
        EXPECT_FALSE(SV::CameFromGamePlay_Garage);
    }
}

TEST_F(MainMenuControllerTest, TheExitDialogLeavesOrGoesBack) {
    SeasonedPlayer();
    OpenMenu();
    Press("MenuCanvas/MainPanel/ExitButton");
    EXPECT_TRUE(Shown("MenuCanvas/ExitDialogPanel"));
    EXPECT_FALSE(Shown(kMain));
    Press("MenuCanvas/ExitDialogPanel/Card/NoButton");
    EXPECT_FALSE(Shown("MenuCanvas/ExitDialogPanel"));
    EXPECT_TRUE(Shown(kMain));
    // Checked between the two answers, so a quit request made by opening the dialog or by the No
    // button is not mistaken for the Yes button's.
    EXPECT_FALSE(eng().QuitRequested());
    Press("MenuCanvas/MainPanel/ExitButton");
    Press("MenuCanvas/ExitDialogPanel/Card/YesButton");
    EXPECT_TRUE(eng().QuitRequested());
}

TEST_F(MainMenuControllerTest, FreeCashAddsAThousandThroughTheCashPath) {
    SeasonedPlayer();
    OpenMenu();
    Press("MenuCanvas/MainPanel/FreeCashButton");
    // The seasoned player starts with 500, so the thousand makes 1500. The label is checked as
    // well because it has to follow the saved value.
    EXPECT_EQ(engine::Prefs::GetInt(SV::CashPrefs), 1500);
    EXPECT_EQ(TextOf("MenuCanvas/CashText"), "1500");
}

// The rate button opens the store page of this program; the other links
// their addresses; both come from the link settings.
TEST_F(MainMenuControllerTest, LinkButtonsOpenTheirAddressesFromTheSettings) {
    SeasonedPlayer();
    OpenMenu();
    Press("MenuCanvas/MainPanel/RateButton");
    Press("MenuCanvas/MainPanel/MoreGamesButton");
    Press("MenuCanvas/MainPanel/PrivacyButton");
    Press("MenuCanvas/PrivacyPolicyPanel/Card/ReadButton");
    // Four presses give three addresses, because the privacy button only opens the panel and its
    // read button opens the link. The count is asserted first because the entries are indexed
    // below.
    ASSERT_EQ(opened_.size(), 3u);
    EXPECT_EQ(opened_[0], "https://play.google.com/store/apps/details?id=com.kerbside.busdriver");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(opened_[1].rfind("https://", 0), 0u);
    EXPECT_EQ(opened_[2], "https://kerbside.example/privacy-policy");
}

TEST_F(MainMenuControllerTest, SettingsOpenOverThePanelAndGoBackToIt) {
    SeasonedPlayer();
    // The saved index and the engine's quality level are different scales: index 2 is shown as
    // HIGH and applied as level 3.
    engine::Prefs::SetInt(SV::currentGraphicsIndexPrefs, 2);
    OpenMenu();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3)
        << "the saved quality applied at start";
    Press("MenuCanvas/MainPanel/SettingsButton");
    EXPECT_TRUE(Shown("MenuCanvas/SettingsPanel"));
    EXPECT_EQ(TextOf("MenuCanvas/SettingsPanel/Settings/QualityValue"), "HIGH");
    Press("MenuCanvas/SettingsPanel/Settings/QualityNext");
    // Index 2 is the last choice, so the next button wraps round to 0.
    EXPECT_EQ(engine::Prefs::GetInt(SV::currentGraphicsIndexPrefs), 0);
    Press("MenuCanvas/SettingsPanel/DoneButton");
    EXPECT_FALSE(Shown("MenuCanvas/SettingsPanel"));
    EXPECT_TRUE(Shown(kMain));
}

TEST_F(MainMenuControllerTest, TheAchievementsPanelOpensAndClosesFromTheMainPanel) {
    SeasonedPlayer();
    // A value of 1 under the key of achievement 0 marks it as earned but not yet claimed. Row 1
    // gets no such value and serves as the counterexample.
    engine::Prefs::SetInt(SV::Key(SV::AchievementPrefs, 0), 1);
    OpenMenu();
    Press("MenuCanvas/MainPanel/AchievementsButton");
    EXPECT_TRUE(Shown("MenuCanvas/AchievenmentsPanel"));
    Frames(2);
    Press("MenuCanvas/AchievenmentsPanel/Card/Row0/ClaimBtn");
    // The starting 500 plus the prize of 200.
    EXPECT_EQ(engine::Prefs::GetInt(SV::CashPrefs), 700);
    EXPECT_EQ(TextOf("MenuCanvas/AchievenmentsPanel/RewardDeliveredPanel/Card/Value"), "200");
    EXPECT_FALSE(ButtonAt("MenuCanvas/AchievenmentsPanel/Card/Row1/ClaimBtn")->IsInteractable())
        << "an achievement not earned cannot be claimed";
    Press("MenuCanvas/AchievenmentsPanel/RewardDeliveredPanel/Card/ThanksButton");
    Press("MenuCanvas/AchievenmentsPanel/BackButton");
    EXPECT_FALSE(Shown("MenuCanvas/AchievenmentsPanel"));
    EXPECT_TRUE(Shown(kMain));

    // The menu is built again, so the claimed state can only come from what was saved.
    OpenMenu();  // the claim stays claimed
    Press("MenuCanvas/MainPanel/AchievementsButton");
    Frames(2);
    EXPECT_TRUE(Shown("MenuCanvas/AchievenmentsPanel/Card/Row0/Claimed"));
    EXPECT_FALSE(Shown("MenuCanvas/AchievenmentsPanel/Card/Row0/ClaimBtn"));
}

// The menu, come from the splash, has the music object play the menu track,
// and every menu button clicks on the music object's click source.
TEST_F(MainMenuControllerTest, TheMenuPlaysItsTrackAndItsButtonsClick) {
    Load("Splash");
    // The splash changes to the menu by itself; the wait gives up after ten seconds, and the
    // assertion then ends the test.
    ASSERT_TRUE(
        eng().RunUntil([] { return engine::SceneManager::ActiveSceneName() == "Menu"; }, 10));
    Frames(2);
    game::BGMusicController* music = game::BGMusicController::Instance();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->MusicSource(), nullptr);
    // The clips are compared by name, which shows that the source holds the menu track and not
    // another one.
    EXPECT_EQ(music->MusicSource()->clip.name(), music->MenuClip.name());
    EXPECT_TRUE(music->MusicSource()->isPlaying());
    engine::AudioSource* click = music->ClickAS.Get();
    ASSERT_NE(click, nullptr);
    EXPECT_FALSE(click->isPlaying());
    // This is a new player coming from the splash, so the policy panel is the one that is open,
    // and its button is pressed to hear the click.
    Press("MenuCanvas/PrivacyPolicyPanel/Card/AcceptButton");
    EXPECT_TRUE(click->isPlaying());
}

}  // namespace
