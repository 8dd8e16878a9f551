/*
 * Plays the garage of the main menu as a player would and checks what it shows, what it stores in
 * the preferences and what it leaves in the static game state. A test opens the menu, shows the
 * garage for a mode, moves to a vehicle and presses its buttons. Where cash or ownership matters,
 * it is written before the garage is shown, so the panel is drawn from the values under test.
 * Preferences carry a choice or a trial from one showing to the next.
 */
#include "game/menus/VehicleSelectionController.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/ModesController.h"
#include "game/state/StaticVariables.h"
#include "support/MenuFixture.h"

namespace {

using SV = game::StaticVariables;

constexpr const char* kPanel = "MenuCanvas/VehiclesPanel/VehicleSelectionPanel";

class VehicleSelectionControllerTest : public testing_support::MenuFixture {
protected:
    // The mode is set before the switch because the garage picks its vehicle list by it: 4 brings
    // up the delivery list. A failed ASSERT leaves just this helper, so the calling test would
    // still run on.
    void ShowGarage(int mode = 0) {
        SV::ModeID = mode;
        Menu().SwitchToVehicleSelection();
        ASSERT_TRUE(Shown("MenuCanvas/VehiclesPanel"));
    }
    static std::string At(const char* child) { return std::string(kPanel) + "/" + child; }
    // Which of the action buttons are on, in a fixed order (the award panel
    // may be hiding the whole row for a moment).
    std::string Buttons() {
        std::string out;
        // Asks for the button's own flag, not whether it is visible in the hierarchy, so a hidden
        // parent does not empty the result. With the second and fifth on, the string is "BuyBtn
        // WatchXVidBtn".
        for (const char* b :
             {"SelectBtn", "BuyBtn", "FreeTrialAdBtn", "FreeTrialPlayBtn", "WatchXVidBtn"})
            if (Object(At(b))->activeSelf()) out += std::string(out.empty() ? "" : " ") + b;
        return out;
    }
    void Browse(int id) { Garage().SelectVehicle(id); }
};

// A new store: the first vehicle is the player's; the coach is had by three
// videos or its price; the school bus by a free trial or its price.
TEST_F(VehicleSelectionControllerTest, ANewStoreOffersWhatEachVehicleAllows) {
    OpenMenu();
    ShowGarage();
    EXPECT_EQ(SV::VehicleID, 0);
    EXPECT_EQ(Buttons(), "SelectBtn");
    Browse(1);
    EXPECT_EQ(Buttons(), "BuyBtn WatchXVidBtn");
    EXPECT_EQ(TextOf(At("WatchXVidBtn/Label")), "Watch 3 Videos \nto UNLOCK");
    EXPECT_EQ(TextOf(At("PriceCard/Value")), "3000");
    Browse(2);
    EXPECT_EQ(Buttons(), "BuyBtn FreeTrialAdBtn");
    // The keys end in the vehicle id, so PV1 belongs to the coach and PV2 to the school bus. Three
    // videos are still to be watched and no trial is held.
    EXPECT_EQ(engine::Prefs::GetString("VehicleRewardTypePV1"), "UnlockableVehicle");
    EXPECT_EQ(engine::Prefs::GetInt("VidsToWatchToUnlockPV1"), 3);
    EXPECT_EQ(engine::Prefs::GetInt("VehicleTrialPrefsPV2"), 0);
}

// Browsing stops at both ends: no wrap-around, the arrow that leads nowhere goes.
TEST_F(VehicleSelectionControllerTest, BrowsingStopsAtTheEndsOfTheList) {
    OpenMenu();
    ShowGarage();
    EXPECT_FALSE(Shown(At("PreviousBtn")));
    EXPECT_TRUE(Shown(At("NextBtn")));
    Press(At("NextBtn"));
    EXPECT_EQ(Garage().currentVehicleId, 1);
    EXPECT_TRUE(Shown(At("PreviousBtn")));
    Press(At("NextBtn"));
    EXPECT_EQ(Garage().currentVehicleId, 2);
    EXPECT_FALSE(Shown(At("NextBtn")));
    // The arrow is hidden by now, so the handler is called directly: it must stop at id 2 by
    // itself and not lean on the missing button.
    Garage().NextVehiclePressed();  // a key held past the end
    EXPECT_EQ(Garage().currentVehicleId, 2) << "no wrap to the first";
    Press(At("PreviousBtn"));
    Press(At("PreviousBtn"));
    EXPECT_EQ(Garage().currentVehicleId, 0);
    EXPECT_FALSE(Shown(At("PreviousBtn")));
    Garage().PreviousVehiclePressed();
    EXPECT_EQ(Garage().currentVehicleId, 0);
    EXPECT_EQ(TextOf(At("TitleCard/Title")), "City Bus");
}

// The cash equals the price of 1000, the boundary where a purchase must still go through: 1000 -
// 1000 leaves 0, and vehicle 2 is marked as owned with a 1.
TEST_F(VehicleSelectionControllerTest, BuyingWithExactlyThePriceLeavesNothingAndOwnsIt) {
    OpenMenu();
    engine::Prefs::SetInt(SV::CashPrefs, 1000);
    ShowGarage();
    Browse(2);
    Press(At("BuyBtn"));
    EXPECT_EQ(engine::Prefs::GetInt(SV::CashPrefs), 0);
    EXPECT_EQ(engine::Prefs::GetInt("VehiclePrefs2"), 1);
    EXPECT_EQ(Buttons(), "SelectBtn");
    EXPECT_TRUE(Shown(At("VehicleUnlockedInst")));
    EXPECT_EQ(TextOf("MenuCanvas/CashText"), "0");
}

TEST_F(VehicleSelectionControllerTest, TooLittleCashBuysNothingAndSaysSo) {
    OpenMenu();
    engine::Prefs::SetInt(SV::CashPrefs, 999);
    ShowGarage();
    Browse(2);
    Press(At("BuyBtn"));
    EXPECT_EQ(engine::Prefs::GetInt(SV::CashPrefs), 999);
    EXPECT_EQ(engine::Prefs::GetInt("VehiclePrefs2"), 0);
    EXPECT_TRUE(Shown(At("NotEnoughCashInst")));
    EXPECT_FALSE(Shown(At("VehicleUnlockedInst")));
    EXPECT_EQ(Buttons(), "BuyBtn FreeTrialAdBtn");
}

TEST_F(VehicleSelectionControllerTest, ThreeVideosUnlockTheCoachOneAtATime) {
    OpenMenu();
    ShowGarage();
    Browse(1);
    // The first two videos just count the label down from 3 to 2 and 1. The third is played after
    // the loop because it unlocks the coach and replaces the panel.
    for (int left : {2, 1}) {
        Press(At("WatchXVidBtn"));
        EarnReward(game::RewardAdType::UnlockRickshaw);
        EXPECT_EQ(TextOf(At("WatchXVidBtn/Label")),
                  "Watch " + std::to_string(left) + " Videos \nto UNLOCK");
        EXPECT_FALSE(Shown("MenuCanvas/VehiclesPanel/VehicleAwardedPanel"));
    }
    Press(At("WatchXVidBtn"));
    EarnReward(game::RewardAdType::UnlockRickshaw);
    EXPECT_EQ(engine::Prefs::GetInt("VehiclePrefs1"), 1);
    EXPECT_EQ(Buttons(), "SelectBtn");
    EXPECT_TRUE(Shown("MenuCanvas/VehiclesPanel/VehicleAwardedPanel"));
    EXPECT_TRUE(Shown("MenuCanvas/VehiclesPanel/VehicleAwardedPanel/Card/Title_Unlock"));
    EXPECT_FALSE(Shown("MenuCanvas/VehiclesPanel/VehicleAwardedPanel/Card/Title_FreeTrial"));
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_FALSE(Shown("MenuCanvas/CashText"));
    Press("MenuCanvas/VehiclesPanel/VehicleAwardedPanel/Card/ClaimButton");
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_TRUE(Shown(At("VehicleUnlockedInst")));
    EXPECT_TRUE(Shown("MenuCanvas/CashText"));
    EXPECT_EQ(engine::Prefs::GetInt(SV::CashPrefs), 500) << "videos cost no cash";
}

// A trial lasts one entry into the gameplay scene.
TEST_F(VehicleSelectionControllerTest, AFreeTrialIsPlayedOnceThenOfferedAgain) {
    OpenMenu();
    ShowGarage();
    Browse(2);
    Press(At("FreeTrialAdBtn"));
    EarnReward(game::RewardAdType::TryRickshaw);
    EXPECT_EQ(engine::Prefs::GetInt("VehicleTrialPrefsPV2"), 1);
    EXPECT_EQ(Buttons(), "FreeTrialPlayBtn");
    EXPECT_TRUE(Shown("MenuCanvas/VehiclesPanel/VehicleAwardedPanel/Card/Title_FreeTrial"));
    Press("MenuCanvas/VehiclesPanel/VehicleAwardedPanel/Card/ClaimButton");
    EXPECT_TRUE(Shown(At("VehicleFreeTrialAwardedInst")));
    // Changed once the garage is already open, so what is on show is still the list of mode 0; the
    // press that follows goes by the new mode.
    SV::ModeID = 2;  // the Free mode goes straight into the city
    Press(At("FreeTrialPlayBtn"));
    EXPECT_EQ(engine::Prefs::GetInt(SV::LastSelectedVehicle), 2)
        << "the trial vehicle is the last chosen";
    ASSERT_TRUE(ReachedGamePlay());
    Frames(2);
    EXPECT_EQ(engine::Prefs::GetInt("VehicleTrialPrefsPV2"), 0)
        << "the gameplay scene used the trial";

    OpenMenu();
    ShowGarage();
    // The trial's vehicle was stored as the last chosen, so the new menu visit starts on id 2
    // although it is not owned.
    EXPECT_EQ(SV::VehicleID, 2);
    EXPECT_EQ(Buttons(), "BuyBtn FreeTrialAdBtn");
}

TEST_F(VehicleSelectionControllerTest, SelectGoesToTheLevelGridOrStraightIntoTheCity) {
    OpenMenu();
    struct Case {
        int mode;
        bool grid;
    };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{4, true}, Case{3, false}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        OpenMenu();
        ShowGarage(c.mode);
        Press(At("SelectBtn"));
        EXPECT_EQ(Shown("MenuCanvas/LevelsPanel"), c.grid);
        EXPECT_EQ(Shown("MenuCanvas/Loading"), !c.grid);
    }
}

// Even on the garage's first showing in a visit: the menu started with the
// bus list of the mode played last.
TEST_F(VehicleSelectionControllerTest, TheDeliveryModeShowsTheDeliveryList) {
    OpenMenu();
    ShowGarage(4);
    EXPECT_TRUE(Shown("Garage/DeliveryVehiclesParent"));
    EXPECT_FALSE(Shown("Garage/VehiclesParent"));
    EXPECT_EQ(Buttons(), "SelectBtn");
    // Both arrows are gone at once: the delivery list has a single vehicle, so its first entry is
    // also its last.
    EXPECT_FALSE(Shown(At("NextBtn")));
    EXPECT_FALSE(Shown(At("PreviousBtn")));
    EXPECT_EQ(TextOf(At("TitleCard/Title")), "Tuk Tuk");
    Press(At("SelectBtn"));
    EXPECT_EQ(engine::Prefs::GetInt(SV::LastSelectedDeliveryVehicle), 0);
}

// The garage's second showing in a visit returns to the last chosen vehicle.
TEST_F(VehicleSelectionControllerTest, OpeningTheGarageAgainShowsTheLastChosenVehicle) {
    OpenMenu();
    // Vehicle 2 has to be owned beforehand, or SelectBtn would not be there to press.
    engine::Prefs::SetInt("VehiclePrefs2", 1);
    ShowGarage();
    Browse(2);
    Press(At("SelectBtn"));
    Press("MenuCanvas/LevelsPanel/BackButton");
    // Moves the display away from the chosen vehicle, so the checks at the end can tell the last
    // chosen (2) from the last looked at (1).
    Browse(1);
    Press(At("BackButton"));
    EXPECT_TRUE(Garage().OnSecondTime);
    Menu().SwitchToModeSelection();
    Modes().ModePressed(0);
    EXPECT_EQ(SV::VehicleID, 2);
    EXPECT_EQ(Garage().currentVehicleId, 2);
}

TEST_F(VehicleSelectionControllerTest, TheBarsShowTheVehiclesPerformance) {
    OpenMenu();
    ShowGarage();
    Browse(1);
    Seconds(0.5f);  // the bars ease there over 0.35 s
    auto value = [this](const char* bar) {
        return Object(At("StatsCard/") + bar + "/Slider")->GetComponent<engine::Slider>()->value();
    };
    EXPECT_FLOAT_EQ(value("Handling"), 0.55f);
    EXPECT_FLOAT_EQ(value("Power"), 0.85f);
    EXPECT_EQ(TextOf(At("StatsCard/Power/Value")), "85%");
    EXPECT_EQ(TextOf(At("StatsCard/MaxSpeed/Value")), "80%");
}

// PercentText is static and needs no menu, hence the plain TEST without the fixture.
TEST(VehicleSelectionPercent, IsThePercentageInItsShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Neither 0.725f nor 0.333f is exact in binary, so these cases would catch stray digits; whole
    // percentages must come out without a decimal part.
    for (const Case& c : {Case{0.75f, "75%"}, Case{0.725f, "72.5%"}, Case{1.0f, "100%"},
                          Case{0.0f, "0%"}, Case{0.333f, "33.3%"}})
        EXPECT_EQ(game::VehicleSelectionController::PercentText(c.value), c.text) << c.value;
}

}  // namespace
