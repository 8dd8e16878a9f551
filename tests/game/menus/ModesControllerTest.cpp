/*
 * Drives the mode screen through button presses in the loaded menu and reads the result from the
 * shown panels, the saved preferences and the static mode and vehicle ids. The path runs from the
 * main panel to the mode screen and on to the vehicle panel, with a back button on each of the
 * last two. What the store holds when the screen opens decides the level counts, the free mode
 * lock and the swipe hint, so tests prepare it before calling ShowModes.
 */
#include "game/menus/ModesController.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/state/StaticVariables.h"
#include "support/MenuFixture.h"

namespace {

using SV = game::StaticVariables;

constexpr const char* kLayout = "MenuCanvas/ModesPanel/ModePanel_ParkModeFirst";
const std::string kFree = std::string(kLayout) + "/FreeBtn";
const std::string kWatch = std::string(kLayout) + "/FreeModeWatchVideoBtn";

class ModesControllerTest : public testing_support::MenuFixture {
protected:
    // Needs the main panel in front, since it presses the play button there. A failed ASSERT in a
    // helper leaves only the helper, so the calling test still runs on.
    void ShowModes() {
        Press("MenuCanvas/MainPanel/PlayButton");
        ASSERT_TRUE(Shown("MenuCanvas/ModesPanel"));
    }
    // The far clip plane tells whether the garage is drawn: 2 while the mode screen covers it, 250
    // once the vehicle panel needs it.
    float GarageFarClip() {
        return Object("Garage/GarageCamera")->GetComponent<engine::Camera>()->farClipPlane;
    }
};

// A new store has no "FreeModeLocked": the mode screen makes it locked and
// offers the advert until the unlock reward arrives.
TEST_F(ModesControllerTest, FreeModeStaysLockedUntilItsRewardArrives) {
    SeasonedPlayer();
    OpenMenu();
    ShowModes();
    EXPECT_EQ(engine::Prefs::GetInt("FreeModeLocked"), 1);
    EXPECT_TRUE(Shown(kWatch));
    EXPECT_FALSE(ButtonAt(kFree)->IsInteractable());

    Press(kWatch);
    // Pressing the advert button does not unlock by itself; the reward is delivered by hand here,
    // and only then does the key go from 1 to 0.
    EarnReward(game::RewardAdType::UnlockFreeMode);
    EXPECT_EQ(engine::Prefs::GetInt("FreeModeLocked"), 0);
    EXPECT_FALSE(Shown(kWatch));
    EXPECT_TRUE(ButtonAt(kFree)->IsInteractable());

    OpenMenu();  // and it stays unlocked
    ShowModes();
    EXPECT_FALSE(Shown(kWatch));
    EXPECT_TRUE(ButtonAt(kFree)->IsInteractable());
}

TEST_F(ModesControllerTest, NoRewardLeavesFreeModeLocked) {
    SeasonedPlayer();
    OpenMenu();
    ShowModes();
    Press(kWatch);
    Seconds(2);  // the advert was never watched to the end
    EXPECT_EQ(engine::Prefs::GetInt("FreeModeLocked"), 1);
    EXPECT_FALSE(ButtonAt(kFree)->IsInteractable());
}

TEST_F(ModesControllerTest, TheCardsShowHowManyLevelsOfEachModeAreOpen) {
    SeasonedPlayer();
    OpenMenu();
    // Written after the menu has opened, so the cards pass only if they read the store when the
    // mode screen is shown. Three different numbers expose a card that reads another mode's key.
    engine::Prefs::SetInt(SV::LevelsPrefs, 7);
    engine::Prefs::SetInt(SV::LevelsParkingPrefs, 3);
    engine::Prefs::SetInt(SV::LevelsDeliveryPrefs, 2);
    ShowModes();
    EXPECT_EQ(TextOf(std::string(kLayout) + "/CareerBtn/Count"), "7");
    EXPECT_EQ(TextOf(std::string(kLayout) + "/ParkingBtn/Count"), "3");
    EXPECT_EQ(TextOf(std::string(kLayout) + "/DeliveryBtn/Count"), "2");
    EXPECT_TRUE(Shown(kLayout));
    EXPECT_FALSE(Shown("MenuCanvas/ModesPanel/ModePanel_OpenWorldModeFirst"));
    EXPECT_FLOAT_EQ(GarageFarClip(), 2.0f) << "the garage behind the screen is not drawn";
}

TEST_F(ModesControllerTest, TheSwipeHintShowsOnlyTheFirstTime) {
    // The one test here without SeasonedPlayer, because the hint belongs to a first visit. That
    // visit writes SwipeInstShowed, and the second finds the key and keeps the hint hidden.
    OpenMenu();
    ShowModes();
    EXPECT_TRUE(Shown("MenuCanvas/ModesPanel/SwipeInstPanel"));
    EXPECT_TRUE(engine::Prefs::HasKey("SwipeInstShowed"));
    Press("MenuCanvas/ModesPanel/BackButton");
    ShowModes();
    EXPECT_FALSE(Shown("MenuCanvas/ModesPanel/SwipeInstPanel"));
}

// Every mode goes on to the garage; Delivery shows the delivery list.
TEST_F(ModesControllerTest, AModeLeadsToTheGarageWithItsVehicleList) {
    SeasonedPlayer();
    OpenMenu();
    struct Case {
        const char* card;
        int mode;
        const char* subtitle;
    };
    // The mode ids are not consecutive: Delivery is 4. Career and Parking share the bus list, so
    // for those two the id alone tells the modes apart.
    for (const Case& c : {Case{"CareerBtn", 0, "Buses: carry passengers"},
                          Case{"ParkingBtn", 1, "Buses: carry passengers"},
                          Case{"DeliveryBtn", 4, "Tuk-tuks: deliver goods"}}) {
        SCOPED_TRACE(c.card);
        ShowModes();
        Press(std::string(kLayout) + "/" + c.card);
        EXPECT_EQ(SV::ModeID, c.mode);
        EXPECT_FALSE(Shown("MenuCanvas/ModesPanel"));
        EXPECT_TRUE(Shown("MenuCanvas/VehiclesPanel"));
        EXPECT_FLOAT_EQ(GarageFarClip(), 250.0f);
        EXPECT_EQ(TextOf("MenuCanvas/VehiclesPanel/VehicleSelectionPanel/TitleCard/SubTitle"),
                  c.subtitle);
        // Two steps back, from vehicles to modes to the main panel, so that the next case can
        // press the play button again.
        Press("MenuCanvas/VehiclesPanel/VehicleSelectionPanel/BackButton");
        EXPECT_TRUE(Shown("MenuCanvas/ModesPanel"));
        Press("MenuCanvas/ModesPanel/BackButton");
    }
    EXPECT_TRUE(Shown("MenuCanvas/MainPanel"));
}

// The player browsed to the coach without choosing it: back on the main
// panel the last confirmed vehicle is the one that drives in and is seen.
TEST_F(ModesControllerTest, BackGoesToTheMainPanelWithTheLastVehicleDrivingIn) {
    SeasonedPlayer();
    engine::Prefs::SetInt(SV::LastSelectedVehicle, 2);
    OpenMenu();
    ShowModes();
    Press(std::string(kLayout) + "/CareerBtn");
    Press("MenuCanvas/VehiclesPanel/VehicleSelectionPanel/PreviousBtn");
    // Browsing moves VehicleID at once, from the saved 2 to 1, without confirming anything;
    // leaving by the back buttons must bring the 2 back.
    EXPECT_EQ(SV::VehicleID, 1);
    Press("MenuCanvas/VehiclesPanel/VehicleSelectionPanel/BackButton");
    Press("MenuCanvas/ModesPanel/BackButton");
    EXPECT_TRUE(Shown("MenuCanvas/MainPanel"));
    EXPECT_FALSE(Shown("MenuCanvas/ModesPanel"));
    EXPECT_EQ(SV::VehicleID, 2);
    // Gives the drive-in time to end; the bus has then come to rest at z = 0, within a
    // centimetre's tolerance of 0.01.
    Seconds(3);
    EXPECT_NEAR(Object("Garage/VehiclesParent/SchoolBus")->transform().position().z, 0.0f, 0.01f);
    EXPECT_TRUE(Shown("Garage/VehiclesParent/SchoolBus/Mesh"));
    EXPECT_FALSE(Shown("Garage/VehiclesParent/Coach/Mesh"));
}

}  // namespace
