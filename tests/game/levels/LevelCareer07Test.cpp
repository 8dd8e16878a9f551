/*
 * Plays level 7 from a nearly empty tank to the opened pick-up stop, and also to the failure when
 * the fuel runs out. SetUp fixes the cash, loads the level and keeps pointers to its script,
 * settings and fuel controller, which the helpers and tests then share. The usual path is
 * EndIntroAndReadObjective, then DriveIntoWorkingPump, then a press on the offer's button. The
 * tests follow one rule through all of this: the stop's trigger stays shut until the paid filling
 * is over.
 */
#include "game/levels/LevelCareer07.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelGenericSettings.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/FuelController.h"
#include "packages/roads/City.h"
#include "packages/roads/RouteLine.h"
#include "packages/vehicle/VehicleInput.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using SV = game::StaticVariables;

// Career level 7 on its real template in the gameplay scene.
class LevelCareer07Test : public testing_support::LevelFixture {
protected:
    // The cash is set before the load so that the balance is known: a fill must leave 500 less its
    // price. The pointers can be fetched only once the scene has been loaded.
    void SetUp() override {
        LevelFixture::SetUp();
        engine::Prefs::SetInt(SV::CashPrefs, 500);
        LoadGamePlay(0, 6);
        ASSERT_NE(Level(), nullptr);
        level = Script<game::LevelCareer07>();
        ASSERT_NE(level, nullptr);
        settings = Level()->GetComponent<game::LevelGenericSettings>();
        fuel = game::ReferenceManager::Instance()->FuelController.Get();
        ASSERT_NE(fuel, nullptr);
    }
    GameObject* Pump(size_t i) { return Gm()->AllFuelFillTriggers[i].Get(); }
    // FuelPumpIndex is an int in the level's data, while the pump list is indexed by size_t.
    GameObject* WorkingPump() { return Pump(static_cast<size_t>(level->FuelPumpIndex)); }
    bool IntroOver() { return !Hud()->AnimSkipButton->activeSelf(); }
    // Two waits are needed because the objective panel may open a little after the intro ends.
    // Pressing OK clears it, so a later test can tell the next objective from this one.
    void EndIntroAndReadObjective() {
        ASSERT_TRUE(RunUntil([&] { return IntroOver(); }, 7.0f));
        ASSERT_TRUE(RunUntil([&] { return Hud()->ObjectivePanel->activeSelf(); }, 1.0f));
        Hud()->ObjectivePanelOkPressed();
    }
    // The player's bus rolls into the working pump's bay.
    void DriveIntoWorkingPump() {
        StartEngine();
        GameObject* bus = Gm()->CurrentVehicle.Get();
        // The pump object is the trigger, and its parent is the rig that gives the bay's place and
        // heading. The bus is set down 0.3 above the rig's origin, turned the same way.
        GameObject* rig = WorkingPump()->transform().parent();
        bus->transform().SetPositionAndRotation(
            rig->transform().position() + engine::Vector3{0, 0.3f, 0}, rig->transform().rotation());
        ASSERT_TRUE(RunUntil([&] { return fuel->OfferOpen(); }, 1.0f));
    }

    // These point into the loaded scene, which owns the objects; the fixture never deletes them.
    game::LevelCareer07* level = nullptr;
    game::LevelGenericSettings* settings = nullptr;
    game::FuelController* fuel = nullptr;
};

TEST_F(LevelCareer07Test, StartsLowWithOnlyTheOnePumpWorkingAndTheStopShut) {
    Frames(1);
    EXPECT_EQ(level->Row().traffic, game::LevelRow::Traffic::AtIntroEnd);
    EXPECT_FLOAT_EQ(fuel->currentFuelValue, level->initialFuel);
    // The meter starts in its lowest band.
    EXPECT_EQ(fuel->BandColor(fuel->currentFuelValue), fuel->FuelFillcolor_Below25);
    // With its close button hidden, the fuel offer cannot be dismissed that way.
    EXPECT_FALSE(fuel->FuelFillingAskPanel_CloseBtn->activeSelf());
    ASSERT_EQ(Gm()->AllFuelFillTriggers.size(), 4u);
    // Exactly one pump may be on: with an index of 2, for example, pumps 0, 1 and 3 must be off.
    // The index is printed to name the pump that differs.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Pump(i)->activeSelf(), static_cast<int>(i) == level->FuelPumpIndex) << i;
    EXPECT_FALSE(Stops()->PickUpTrigger->activeSelf());
    EXPECT_TRUE(level->PathToFuelPump->activeInHierarchy());
    EXPECT_TRUE(level->FuelFillInd->activeInHierarchy());

    // The intro's end opens nothing: the stop waits for the fuel.
    EndIntroAndReadObjective();
    EXPECT_EQ(Hud()->ObjectiveText->text, settings->LevelStartInst);
    EXPECT_FALSE(Stops()->PickUpTrigger->activeSelf());
    // The row asks for traffic at the intro's end, so the spawner is on by now although the stop
    // is still shut.
    EXPECT_TRUE(game::ReferenceManager::Instance()->CreateAI->enabled());
}

TEST_F(LevelCareer07Test, ThePickUpPathShowsAfterOneSecondAndHidesAtTwo) {
    auto* pickUpPath = settings->PathToPickUp.Get();
    // The samples fall at 0.9, 1.1 and 2.1 seconds: either side of the moment the pick-up path
    // appears, and just after it is hidden again.
    Seconds(0.9f);
    EXPECT_TRUE(level->PathToFuelPump->activeInHierarchy());
    Seconds(0.2f);  // 1.1 s: the shared reset has shown it
    EXPECT_TRUE(pickUpPath->activeSelf());
    Seconds(1.0f);  // 2.1 s
    EXPECT_FALSE(pickUpPath->activeSelf());
    EXPECT_FALSE(Gm()->FuelStationsIndicators->activeSelf());
    // The path on the road is the one to the pump.
    ASSERT_NE(packages::RouteLine::Active(), nullptr);
    // Hiding the pick-up path must leave the pump's route as the active one, not merely leave no
    // route.
    EXPECT_EQ(packages::RouteLine::Active()->gameObject(), level->PathToFuelPump.Get());
}

TEST_F(LevelCareer07Test, ThePathAndMarkerLeadToTheWorkingPump) {
    auto* line = level->PathToFuelPump->GetComponent<packages::RouteLine>();
    ASSERT_NE(line, nullptr);
    // The route names its destination as a place in the city; resolving it gives a pose to compare
    // with the objects that should stand there. The slot's error text is printed if the name is
    // unknown.
    packages::City::Lookup slot = packages::City::Instance()->Resolve(line->place);
    ASSERT_TRUE(slot.ok()) << slot.error;
    // The pump rig stands on its slot; the trigger box is centred on it.
    GameObject* rig = WorkingPump()->transform().parent();
    EXPECT_LT(engine::Vector3::Distance(rig->transform().position(), slot.pose.position), 0.5f);
    EXPECT_LT(
        engine::Vector3::Distance(level->FuelFillInd->transform().position(), slot.pose.position),
        0.5f);
    // No other pump stands there.
    for (size_t i = 0; i < 4; ++i) {
        // The working pump is skipped, as its own distance is checked above. The others must be
        // more than 5 units off, ten times the tolerance used for a match.
        if (static_cast<int>(i) == level->FuelPumpIndex) continue;
        EXPECT_GT(engine::Vector3::Distance(Pump(i)->transform().position(), slot.pose.position),
                  5.0f)
            << i;
    }
}

TEST_F(LevelCareer07Test, PayingForAFullTankOpensTheStopAndTurnsThePathToIt) {
    EndIntroAndReadObjective();
    DriveIntoWorkingPump();
    // Arriving opens the offer and nothing else; the stop waits for the filling.
    EXPECT_FALSE(Stops()->PickUpTrigger->activeSelf());
    // The button is found by name and pressed through its component, so the payment runs by way of
    // the offer's own button.
    GameObject* fill = fuel->FuelFillingAskPanel->transform().Find("OkButton");
    ASSERT_NE(fill, nullptr);
    fill->GetComponent<engine::Button>()->Press();
    // No frame has run since the press, so the price is taken at once and not when the tank is
    // full.
    EXPECT_EQ(engine::Prefs::GetInt(SV::CashPrefs), 500 - fuel->FuelFillPrice);
    // Filling: still shut.
    ASSERT_TRUE(RunUntil([&] { return fuel->isFilling; }, 1.5f));
    EXPECT_FALSE(Stops()->PickUpTrigger->activeSelf());
    EXPECT_TRUE(level->PathToFuelPump->activeInHierarchy());

    // Handed back: the filling panel goes and the controls come back.
    ASSERT_TRUE(
        RunUntil([&] { return !fuel->FuelFillingPanel->activeSelf(); }, fuel->fuelFilltime + 2));
    // The tank is filled to its capacity, not topped up by a fixed amount.
    EXPECT_FLOAT_EQ(fuel->currentFuelValue, fuel->totalFuelCapacity);
    EXPECT_TRUE(Stops()->PickUpTrigger->activeSelf());
    EXPECT_FALSE(level->PathToFuelPump->activeInHierarchy());
    EXPECT_FALSE(level->FuelFillInd->activeInHierarchy());
    EXPECT_TRUE(settings->PathToPickUp->activeSelf());
    // The first objective was closed earlier, so a panel that opens here is the new one.
    ASSERT_TRUE(RunUntil([&] { return Hud()->ObjectivePanel->activeSelf(); }, 1.0f));
    EXPECT_EQ(Hud()->ObjectiveText->text, level->OnFuelFillCompleteInst);
    // Two empty texts would also be equal, so the comparison above needs this check.
    EXPECT_FALSE(level->OnFuelFillCompleteInst.empty());
}

TEST_F(LevelCareer07Test, RunningDryBeforeThePumpFailsOutOfFuel) {
    EndIntroAndReadObjective();
    StartEngine();
    // The rate equals the starting fuel, so full throttle uses the whole tank in one second. It is
    // set after the intro, which keeps the tank from draining sooner.
    fuel->fuelComsumptionRate = level->initialFuel;  // a second of throttle empties it
    auto* input = Gm()->CurrentVehicle->GetComponentInChildren<packages::VehicleInput>();
    ASSERT_NE(input, nullptr);
    input->SetThrottle(1);
    // One second should empty the tank; the limit of three leaves room for the failure to be
    // shown.
    ASSERT_TRUE(RunUntil([&] { return Hud()->FailPanel->activeInHierarchy(); }, 3.0f));
    ASSERT_TRUE(Hud()->FailReason_OutOfFuel->activeSelf());
    EXPECT_EQ(Hud()->FailReason_OutOfFuel->GetComponent<engine::Text>()->text, "Out of fuel");
    // The two reasons share one panel, so the other one has to be off.
    EXPECT_FALSE(Hud()->FailReason_OutOfTime->activeSelf());
    EXPECT_FALSE(Stops()->PickUpTrigger->activeSelf());
}

}  // namespace
