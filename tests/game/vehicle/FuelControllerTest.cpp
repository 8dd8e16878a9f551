/*
 * Takes the fuel system through a driven level: holding the throttle drains the tank, the meter
 * and the low-fuel warning follow the level, and a pump parks the bus and offers a refill. The
 * offer can be paid for, earned with an advert or cancelled, and each way ends by handing the bus
 * back and raising the completion event. A visit here runs DriveIntoPump, then a button press,
 * then Fill. Cash, tank count and achievements are read back from Prefs, the rest from the
 * controller, the HUD and the bus.
 */
#include "game/vehicle/FuelController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/menus/AudioController.h"
#include "game/services/ads/AdMob_Tarn.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/VehicleComponents.h"
#include "packages/ui/ShineEffect.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleInput.h"
#include "packages/vehicle/VehicleSound.h"
#include "support/CountingMediation.h"
#include "support/VehicleSystemsFixture.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using SV = game::StaticVariables;

// A Career level being driven, the fuel system under the HUD and a pump
// beside the road; one physics step per frame.
class FuelControllerTest : public testing_support::VehicleSystemsFixture {
protected:
    void SetUp() override {
        VehicleSystemsFixture::SetUp();
        StartDriving();
        fuel = Fuel();
        ASSERT_NE(fuel, nullptr);
        bus = Gm()->CurrentVehicle.Get();
        input = bus->GetComponentInChildren<packages::VehicleInput>();
        ASSERT_NE(input, nullptr);
        // A refill costs 100, so this pays for five and makes a charge easy to see in the balance.
        Prefs::SetInt(SV::CashPrefs, 500);
        completions = std::make_shared<int>(0);
        // The listener keeps its own share of the counter, so the count stays valid even if the
        // event is raised after the fixture object is gone.
        fuel->OnFuelFillingComplete.AddListener([c = completions] { ++*c; });
    }
    void TearDown() override {
        // A test may have installed a mediation object that lives on its own stack. That object is
        // already destroyed when TearDown runs, so the pointer must be dropped before anything
        // else uses it.
        game::AdMob_Tarn::SetMediation(nullptr);
        VehicleSystemsFixture::TearDown();
    }
    // A button of the fuel HUD (its panels may be hidden).
    engine::Button* ButtonAt(const std::string& path) {
        // A wrong path fails the test with the path in the message and yields null.
        GameObject* o = fuel->gameObject()->transform().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    engine::Rigidbody* Body() { return bus->GetComponent<engine::Rigidbody>(); }
    // Puts the bus just inside the pump's trigger, turned a little, and lets it be seen.
    void DriveIntoPump() {
        bus->transform().SetPosition(Yard(kPumpX, kPumpZ - 3, 0.3f));
        // The 20 degree turn differs from the parking pose, so a test can tell whether the old
        // heading came back or the parked one was kept.
        bus->transform().SetEulerAngles({0, 20, 0});
        Steps(2);
    }
    // Waits for the filling to start, then for it to end and the completion event to arrive, which
    // comes a little after isFilling drops. The counter must be zero on entry, or the second wait
    // would stop before the bus is handed back; tests that refill in a loop therefore clear it
    // each time. A failed assertion leaves only this helper, and the test goes on.
    void Fill() {
        ASSERT_TRUE(RunUntil([&] { return fuel->isFilling; }, 2));
        ASSERT_TRUE(RunUntil([&] { return !fuel->isFilling && *completions > 0; }, 10));
    }

    game::FuelController* fuel = nullptr;
    GameObject* bus = nullptr;
    packages::VehicleInput* input = nullptr;
    std::shared_ptr<int> completions;
};

TEST_F(FuelControllerTest, ATankStartsFullAndTheOfferShowsThePrice) {
    EXPECT_FLOAT_EQ(fuel->currentFuelValue, 100);
    EXPECT_EQ(fuel->FuelValueTxt->text, "100%");
    EXPECT_EQ(fuel->FuelAskInsTxt->text, "100");
    // The tank count gets its key as the level starts, before the first refill.
    EXPECT_TRUE(Prefs::HasKey(SV::TotalFuelTanksFilled));
}

TEST_F(FuelControllerTest, OnlyTheHeldThrottleDrainsAtTheRate) {
    struct Case {
        const char* what;
        float throttle, brake;
        float drop;
    } cases[] = {
        {"throttle held for 10 s at 2 a second", 1, 0, 20},
        {"coasting", 0, 0, 0},
        {"the brake at rest reverses", 0, 1, 0},
    };
    // At 2 units a second, 10 s of throttle takes the tank from 100 to 80. One 0.02 s step is
    // worth 0.04, which the 0.05 tolerance covers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fuel->fuelComsumptionRate = 2;
        fuel->SetFuelValueTo(100);
        input->SetThrottle(c.throttle);
        input->SetBrake(c.brake);
        StepSeconds(10);
        // Within one step's worth of the rate.
        EXPECT_NEAR(100 - fuel->currentFuelValue, c.drop, 0.05f);
        input->SetThrottle(0);
        input->SetBrake(0);
        // The next case has to begin at rest, since the brake case relies on a standing bus. The
        // steps after this let the released controls take effect.
        bus->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
        Steps(10);
    }
}

TEST_F(FuelControllerTest, NothingDrainsBeforeTheEngineRuns) {
    // With a rate of 5, two seconds of counted throttle would leave 90, so a full tank shows that
    // the engine flag holds the drain back.
    SV::isEngineStarted = false;
    fuel->fuelComsumptionRate = 5;
    bus->GetComponent<packages::VehicleController>()->throttleInput = 1;
    input->SetEnabled(false);  // the throttle stays where it was put
    StepSeconds(2);
    EXPECT_FLOAT_EQ(fuel->currentFuelValue, 100);
    EXPECT_FALSE(fuel->engineStarted);
}

TEST_F(FuelControllerTest, AnEmptyTankStopsTheBusAndShowsTheOutOfFuelFail) {
    fuel->fuelComsumptionRate = 10;
    input->SetThrottle(1);
    int steps = 0;
    // The limit is twice the expected 500 steps, so a tank that never runs dry ends in a failed
    // assertion and not in an endless loop.
    while (!fuel->isEmpty && steps < 1000) {
        Steps(1);
        ++steps;
    }
    ASSERT_TRUE(fuel->isEmpty);
    // 100 units at 10 a second: 10 s of 0.02 s steps.
    EXPECT_NEAR(steps, 500, 1);
    EXPECT_EQ(fuel->FuelValueTxt->text, "0 %");
    EXPECT_FLOAT_EQ(fuel->FuelSlider->value(), 0);
    // The bus is stopped in three ways at once: its body no longer answers to forces, its input is
    // off and its engine sound is off.
    EXPECT_TRUE(Body()->isKinematic());
    EXPECT_FALSE(input->enabled());
    EXPECT_FALSE(bus->GetComponentInChildren<packages::VehicleSound>()->enabled());
    EXPECT_TRUE(Hud()->FailReason_OutOfFuel->activeSelf());
    // The clock stops with the level, so time running out cannot fail it a second time.
    EXPECT_FALSE(game::ReferenceManager::Instance()->Timer->ActivateTimer);
    // The reason is set as soon as the tank is empty, while the panel around it is checked only
    // after this wait.
    StepSeconds(0.6f);
    EXPECT_TRUE(Hud()->FailPanel->activeSelf());
    EXPECT_FALSE(Hud()->FailReason_OutOfTime->activeSelf());
}

TEST_F(FuelControllerTest, TheMeterTextRoundsUpAndReadsZeroWithASpaceOnlyWhenDry) {
    fuel->SetFuelValueTo(0.3f);
    EXPECT_EQ(fuel->FuelValueTxt->text, "1%");
    fuel->SetFuelValueTo(56.2f);
    EXPECT_EQ(fuel->FuelValueTxt->text, "57%");
    // The slider keeps the exact fraction, 56.2 / 100, while the text beside it is rounded up to
    // 57.
    EXPECT_FLOAT_EQ(fuel->FuelSlider->value(), 0.562f);
    // At 1 unit a second a step takes 0.02, more than the 0.01 left, so the first step that drains
    // empties the tank.
    fuel->SetFuelValueTo(0.01f);
    fuel->fuelComsumptionRate = 1;
    input->SetThrottle(1);
    Steps(2);
    EXPECT_EQ(fuel->FuelValueTxt->text, "0 %");
}

TEST_F(FuelControllerTest, TheMeterShowsItsBandColours) {
    // Each case names a colour by pointer to member, so the expected value is read from the live
    // component and follows the template. A level on a boundary belongs to the band below it: 50
    // takes the Below50 colour and 25 the Below25 colour.
    struct Case {
        float level;
        engine::Color game::FuelController::*colour;
    } cases[] = {
        {100, &game::FuelController::FuelFillcolor_Normal},
        {51, &game::FuelController::FuelFillcolor_Normal},
        {50, &game::FuelController::FuelFillcolor_Below50},  // the boundary goes to the lower band
        {26, &game::FuelController::FuelFillcolor_Below50},
        {25.4f, &game::FuelController::FuelFillcolor_Below50},  // reads "26%"
        {25, &game::FuelController::FuelFillcolor_Below25},
        {3, &game::FuelController::FuelFillcolor_Below25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        fuel->SetFuelValueTo(c.level);
        engine::Color want = fuel->*c.colour;
        EXPECT_EQ(fuel->FillImg->color, want);
        // The offer's and the filling panel's bars follow the same bands.
        fuel->UpdatefillBarColorFuelFilling();
        EXPECT_EQ(fuel->FillImgFuelFillingAsk->color, want);
        EXPECT_EQ(fuel->FillImgFuelFilling->color, want);
    }
    // The bands are distinct colours in the template.
    EXPECT_NE(fuel->FuelFillcolor_Normal, fuel->FuelFillcolor_Below50);
    EXPECT_NE(fuel->FuelFillcolor_Below50, fuel->FuelFillcolor_Below25);
}

TEST_F(FuelControllerTest, TheLowFuelWarningComesOnceALevel) {
    auto* hud = Hud();
    // Put up beforehand so that the warning can be seen to take it down.
    engine::SetActiveIfAlive(hud->SpeedStarEarnedPanel, true);
    fuel->fuelwarningValue = 20;
    fuel->fuelComsumptionRate = 10;
    // One unit above the warning level: at 10 a second it is crossed after about 0.1 s. Each step
    // takes 0.2, so stopping above 19.5 means the warning came within a few steps of the crossing.
    fuel->SetFuelValueTo(21);
    input->SetThrottle(1);
    ASSERT_TRUE(RunUntil([&] { return fuel->once_warning; }, 1));
    EXPECT_LE(fuel->currentFuelValue, 20);
    EXPECT_GT(fuel->currentFuelValue, 19.5f);
    EXPECT_TRUE(fuel->LowFuelWarningPanel->activeSelf());
    EXPECT_FALSE(hud->SpeedStarEarnedPanel->activeSelf());
    auto* audio = game::ReferenceManager::Instance()->AudioController.Get();
    EXPECT_TRUE(audio->ASourceSFX->isPlaying());  // the obstacle-hit sound

    fuel->LowFuelWarningPanel->SetActive(false);
    // Filling up and dropping below the warning level again does not rearm it. With the panel
    // closed by hand just before, a second warning would show as the panel being active.
    fuel->SetFuelValueTo(100);
    fuel->SetFuelValueTo(10);
    Steps(5);
    EXPECT_FALSE(fuel->LowFuelWarningPanel->activeSelf());
}

TEST_F(FuelControllerTest, APumpParksTheBusAndOffersTheRefill) {
    // The heading the bus arrives with. TempRot must keep it, because parking overwrites the
    // rotation and the bus is turned back to it when released.
    engine::Quaternion before = engine::Quaternion::Euler({0, 20, 0});
    DriveIntoPump();
    GameObject* pose = Pump()->transform().Find("ParkPoses/CityBus");
    EXPECT_TRUE(fuel->FuelFillingAskPanel->activeSelf());
    EXPECT_TRUE(fuel->OfferOpen());
    EXPECT_LT(engine::Vector3::Distance(bus->transform().position(), pose->transform().position()),
              0.05f);
    EXPECT_LT(engine::Quaternion::Angle(bus->transform().rotation(), pose->transform().rotation()),
              0.5f);
    EXPECT_LT(engine::Quaternion::Angle(fuel->TempRot, before), 0.5f);
    EXPECT_FALSE(input->enabled());
    EXPECT_FALSE(Hud()->VehicleControls->activeSelf());
    EXPECT_EQ(fuel->FuelFillingAnim.Get(), Pump()->transform().Find("FillingAnim"));
    // One visit per activation: the trigger and its marker are off.
    EXPECT_FALSE(Pump()->transform().Find("Trigger")->activeSelf());
    EXPECT_FALSE(Pump()->transform().Find("Marker")->activeSelf());
}

TEST_F(FuelControllerTest, APaidRefillCostsThePriceAndTakesTheFillTime) {
    fuel->fuelFilltime = 5;
    // From 40 to 100 in 5 s is 12 units a second, so halfway through, at 2.5 s, the tank holds 40
    // + 30 = 70.
    fuel->SetFuelValueTo(40);
    DriveIntoPump();
    EXPECT_EQ(fuel->FuelfillingValueTxtAsk->text, "40%");
    ButtonAt("FuelFillingAskPanel/OkButton")->Press();
    // The price is taken at the press, before any fuel flows.
    EXPECT_EQ(Prefs::GetInt(SV::CashPrefs), 400);
    EXPECT_FALSE(fuel->FuelFillingAskPanel->activeSelf());
    EXPECT_TRUE(fuel->FuelFillingPanel->activeSelf());
    EXPECT_TRUE(fuel->FuelFillingAnim->activeSelf());
    auto* parts = bus->GetComponent<game::VehicleComponents>();
    EXPECT_TRUE(parts->FuelTankOpening->activeSelf());

    ASSERT_TRUE(RunUntil([&] { return fuel->isFilling; }, 1.1f));
    StepSeconds(2.5f);
    EXPECT_NEAR(fuel->currentFuelValue, 70, 0.01f);
    // This image shows progress through the refill, not the tank level: 0.5 at half time, when the
    // tank is at 70.
    EXPECT_NEAR(fuel->FuelFillingImg->fillAmount, 0.5f, 0.001f);
    StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(fuel->currentFuelValue, 100);
    EXPECT_FALSE(fuel->isFilling);
    EXPECT_EQ(fuel->FuelfillingValueTxt->text, "100%");
    // A full tank is not yet the end of the visit. The event waits for the bus to be handed back.
    EXPECT_EQ(*completions, 0);

    // Handed back 0.3 s after the fade, facing the way it came in.
    StepSeconds(0.3f);
    // One more step so that a delay ending right on the step boundary has surely run out.
    Steps(1);
    EXPECT_EQ(*completions, 1);
    EXPECT_LT(engine::Quaternion::Angle(bus->transform().rotation(),
                                        engine::Quaternion::Euler({0, 20, 0})),
              0.5f);
    EXPECT_FALSE(Body()->isKinematic());
    EXPECT_TRUE(input->enabled());
    EXPECT_TRUE(Hud()->VehicleControls->activeSelf());
    EXPECT_FALSE(fuel->FuelFillingPanel->activeSelf());
    EXPECT_FALSE(fuel->FuelFillingAnim->activeSelf());
    EXPECT_FALSE(parts->FuelTankOpening->activeSelf());
    EXPECT_EQ(Prefs::GetInt(SV::TotalFuelTanksFilled), 1);
    EXPECT_EQ(Prefs::GetInt(SV::CashPrefs), 400);  // paid once
}

TEST_F(FuelControllerTest, ACancelledOfferHandsTheBusBackWithItsOldHeading) {
    fuel->SetFuelValueTo(40);
    DriveIntoPump();
    ButtonAt("FuelFillingAskPanel/CancelButton")->Press();
    // Cancelling raises the same event as a finished refill, and does so within the press, with no
    // step needed.
    EXPECT_EQ(*completions, 1);
    EXPECT_LT(engine::Quaternion::Angle(bus->transform().rotation(),
                                        engine::Quaternion::Euler({0, 20, 0})),
              0.5f);
    EXPECT_TRUE(input->enabled());
    EXPECT_FALSE(fuel->FuelFillingAskPanel->activeSelf());
    // Longer than the 1.1 s in which a paid refill must have started, so a filling begun by
    // mistake would show.
    StepSeconds(2);
    EXPECT_FALSE(fuel->isFilling);
    EXPECT_EQ(Prefs::GetInt(SV::CashPrefs), 500);
    EXPECT_FLOAT_EQ(fuel->currentFuelValue, 40);
}

TEST_F(FuelControllerTest, TheRewardedRefillIsFreeTwiceALevelAndThenRefused) {
    testing_support::CountingMediation ads;
    game::AdMob_Tarn::SetMediation(&ads);
    GameObject* trigger = Pump()->transform().Find("Trigger");
    engine::Button* video = ButtonAt("FuelFillingAskPanel/WatchVideoButton");
    ASSERT_EQ(video, fuel->WatchVidRewardedBtn.Get());
    auto* shine = video->gameObject()->GetComponentInChildren<packages::ShineEffect>(true);
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        fuel->SetFuelValueTo(30);
        // The pump switches its trigger off at each visit, so it has to be switched on again for
        // the next one.
        Gm()->SetFuelTriggerAtIndex(0, true);
        DriveIntoPump();
        video->Press();
        EXPECT_EQ(ads.rewarded, visit);
        EXPECT_EQ(game::AdMob_Tarn::LastRewardPurpose(), game::RewardAdType::FreeFuelFill);
        // The press only requests the advert. The reward is a separate call, made here by hand,
        // and the offer must still be open when it arrives.
        fuel->AwardFreeFuelFilling();  // what the rewarded-advert controller delivers
        StepSeconds(0.4f);
        EXPECT_TRUE(fuel->FuelFillingAskPanel->activeSelf());  // half a second later
        Fill();
        EXPECT_FLOAT_EQ(fuel->currentFuelValue, 100);
        EXPECT_EQ(Prefs::GetInt(SV::CashPrefs), 500);
        EXPECT_EQ(fuel->AwardCounter, visit);
        // The award counter reaches 1 and then 2. The button and its shine stay on after the first
        // award and go off with the second.
        EXPECT_EQ(video->interactable, visit < 2);
        EXPECT_EQ(shine->enabled(), visit < 2);
        *completions = 0;
    }

    // Third visit: the button is off, and neither a stray press nor a stray reward gives a refill.
    fuel->SetFuelValueTo(30);
    trigger->SetActive(true);
    DriveIntoPump();
    video->Press();
    // Calls the handler directly, leaving the button's own state out of it. The advert count
    // staying at 2 shows that the handler refuses as well.
    fuel->OnWatchVidRewardedPressed();
    EXPECT_EQ(ads.rewarded, 2);
    fuel->AwardFreeFuelFilling();
    StepSeconds(2);
    EXPECT_FALSE(fuel->isFilling);
    EXPECT_EQ(fuel->AwardCounter, 2);
    // The refused reward leaves the offer open, so the player can still pay.
    EXPECT_TRUE(fuel->FuelFillingAskPanel->activeSelf());
    ButtonAt("FuelFillingAskPanel/OkButton")->Press();  // paying still works
    Fill();
    EXPECT_EQ(Prefs::GetInt(SV::CashPrefs), 400);

    // Gives back the button and its shine once both awards have been used.
    fuel->ReactivateRewardBtn();
    EXPECT_TRUE(video->interactable);
    EXPECT_TRUE(shine->enabled());
}

TEST_F(FuelControllerTest, ARewardWithNoOfferOpenFillsNothing) {
    fuel->SetFuelValueTo(30);
    fuel->AwardFreeFuelFilling();
    StepSeconds(2);
    EXPECT_FALSE(fuel->isFilling);
    EXPECT_FLOAT_EQ(fuel->currentFuelValue, 30);
    // A reward that arrives with no offer open is not counted, so it uses up neither of the two
    // free refills.
    EXPECT_EQ(fuel->AwardCounter, 0);
}

TEST_F(FuelControllerTest, TheThirdAndTwentyFifthTankEarnAchievements) {
    struct Case {
        int before;
        int flag;  // -1: none
    } cases[] = {{2, 1}, {24, 7}, {5, -1}};
    // The count goes up by one per refill: 2 becomes 3 and sets flag 1, 24 becomes 25 and sets
    // flag 7, and 5 becomes 6 and sets neither.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // Both flags are cleared for each case, or one earned in an earlier case would be taken
        // for this one's.
        Prefs::SetInt(SV::Key(SV::AchievementPrefs, 1), 0);
        Prefs::SetInt(SV::Key(SV::AchievementPrefs, 7), 0);
        Prefs::SetInt(SV::TotalFuelTanksFilled, c.before);
        Gm()->SetFuelTriggerAtIndex(0, true);
        DriveIntoPump();
        // Nothing here lowers the tank first, so a refill bought with a full tank is still carried
        // out and counted. Three cases cost 300 of the 500 cash.
        ButtonAt("FuelFillingAskPanel/OkButton")->Press();
        Fill();
        EXPECT_EQ(Prefs::GetInt(SV::TotalFuelTanksFilled), c.before + 1);
        EXPECT_EQ(Prefs::GetInt(SV::Key(SV::AchievementPrefs, 1)), c.flag == 1 ? 1 : 0);
        EXPECT_EQ(Prefs::GetInt(SV::Key(SV::AchievementPrefs, 7)), c.flag == 7 ? 1 : 0);
        *completions = 0;
    }
}

}  // namespace
