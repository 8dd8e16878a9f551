/*
 * Tests the speedometer of the gameplay scene: the speed it shows on the HUD and the third star it
 * awards for driving fast enough. Build loads a mode and collects the meter, HUD and vehicle from
 * the reference manager; DriveAt then sets a speed and runs one frame in which the meter reacts. A
 * second fixture adds the fuel system, whose low fuel warning holds back the star panel but not
 * the star.
 */
#include "game/vehicle/SpeedMeterController.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/FuelController.h"
#include "packages/vehicle/VehicleController.h"
#include "support/GameFixture.h"
#include "support/VehicleSystemsFixture.h"

namespace {

using game::StaticVariables;

// The gameplay scene's speedometer with the vehicle's speed set by hand.
class SpeedMeterControllerTest : public testing_support::GameFixture {
protected:
    void Build(int mode) {
        LoadGamePlay(mode);
        Frames(1);
        auto* refs = game::ReferenceManager::Instance();
        meter = dynamic_cast<game::SpeedMeterController*>(refs->SpeedMeterController.Get());
        ASSERT_NE(meter, nullptr);
        hud = refs->UIController.Get();
        // A plain hidden object takes the place of the HUD's panel, so the tests can see whether
        // the meter switches it on.
        starPanel = engine::GameObject::Create("SpeedStarEarnedPanel");
        starPanel->SetActive(false);
        hud->SpeedStarEarnedPanel = starPanel;
        // Looked up again on each Build, since the table test below loads the scene anew for every
        // case.
        vehicle = refs->GameManager->CurrentVehicle->GetComponent<packages::VehicleController>();
        ASSERT_NE(vehicle, nullptr);
    }
    void DriveAt(float kmh) {
        vehicle->SetSpeedForTest(kmh);
        Frames(1);
    }
    game::SpeedMeterController* meter = nullptr;
    game::UIController* hud = nullptr;
    engine::GameObject* starPanel = nullptr;
    packages::VehicleController* vehicle = nullptr;
};

TEST_F(SpeedMeterControllerTest, TheHudShowsTheSpeedEitherWay) {
    Build(0);
    hud->DisplayMultiplyFactor = 1;
    DriveAt(42.7f);
    // The fraction is cut off, not rounded: 42.7 shows as 42.
    EXPECT_EQ(hud->SpeedMeterTxt->text, "42");
    DriveAt(-12.9f);  // reversing reads positive
    EXPECT_EQ(hud->SpeedMeterTxt->text, "12");
    // Only the text loses the sign. The stored speed stays negative, which lets reversing be told
    // from driving forwards.
    EXPECT_FLOAT_EQ(meter->currentSpeed, -12.9f);
}

TEST_F(SpeedMeterControllerTest, TheThirdStarComesOnlyForwardsInCareerWhileChecked) {
    // The star speed is 60 in every case: 60.0 earns the star and 59.9 does not, so the limit
    // itself counts. Reversing at 75 fails because -75 is below it.
    struct Case {
        const char* what;
        int mode;
        float speed;
        bool check;
        bool earned;
    } cases[] = {
        {"career, at the speed", 0, 60.0f, true, true},
        {"career, above it", 0, 75.0f, true, true},
        {"career, just below", 0, 59.9f, true, false},
        {"career, reversing fast", 0, -75.0f, true, false},
        {"career, check cleared by the level", 0, 75.0f, false, false},
        {"parking", 1, 75.0f, true, false},
        {"free", 2, 75.0f, true, false},
        {"open world", 3, 75.0f, true, false},
        {"delivery", 4, 75.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.mode);
        EXPECT_TRUE(meter->CheckFor3rdStar);  // set when it first ran
        meter->Star_3_EarnSpeed = 60;
        // Has to come after Build, as the meter's first run sets the flag to true and would undo
        // an earlier false.
        meter->CheckFor3rdStar = c.check;
        DriveAt(c.speed);
        // The earned flag is static. The cases expecting false after earlier ones earned the star
        // rely on it being cleared when the level loads.
        EXPECT_EQ(StaticVariables::star_3_Earned, c.earned);
        EXPECT_EQ(starPanel->activeSelf(), c.earned);
    }
}

TEST_F(SpeedMeterControllerTest, TheStarPanelShowsOnceForTheFirstTimeOnly) {
    Build(0);
    meter->Star_3_EarnSpeed = 60;
    DriveAt(70);
    ASSERT_TRUE(starPanel->activeSelf());
    starPanel->SetActive(false);  // its animation hid it
    // Dropping to 10 and returning to 70 passes the star speed a second time, and the panel must
    // stay hidden.
    DriveAt(10);
    DriveAt(70);
    EXPECT_FALSE(starPanel->activeSelf());
    EXPECT_TRUE(StaticVariables::star_3_Earned);
}

}  // namespace

namespace {

// The same meter with the fuel system in the scene.
class SpeedMeterWithFuelTest : public testing_support::VehicleSystemsFixture {};

TEST_F(SpeedMeterWithFuelTest, TheStarPanelWaitsWhileTheLowFuelWarningShowsButTheStarCounts) {
    struct Case {
        bool warning;
        bool panelShown;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        LoadGamePlay(0);
        Frames(1);
        auto* refs = game::ReferenceManager::Instance();
        auto* meter = dynamic_cast<game::SpeedMeterController*>(refs->SpeedMeterController.Get());
        ASSERT_NE(meter, nullptr);
        // The meter must watch the same fuel controller whose warning panel is switched below, or
        // the setting would have no effect on it.
        ASSERT_EQ(meter->FuelController.Get(), refs->FuelController.Get());
        ASSERT_NE(refs->FuelController.Get(), nullptr);
        // Set before the frame that earns the star, since the panel is decided in that frame.
        refs->FuelController->LowFuelWarningPanel->SetActive(c.warning);
        meter->Star_3_EarnSpeed = 60;
        auto* vehicle =
            refs->GameManager->CurrentVehicle->GetComponent<packages::VehicleController>();
        vehicle->SetSpeedForTest(70);
        Frames(1);
        EXPECT_TRUE(StaticVariables::star_3_Earned);
        EXPECT_EQ(refs->UIController->SpeedStarEarnedPanel->activeSelf(), c.panelShown);
    }
}

}  // namespace
