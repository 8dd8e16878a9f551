/*
 * Puts the bus or another body inside a pump's trigger volume and checks who sets it off, how
 * often and with what result. A visit by the player passes the pump's parking poses and filling
 * animation to the fuel system, then opens the refill offer, at once or after a delay. The trigger
 * and its marker switch off with the visit and stay off until ReEnableTrigger is called. A second
 * pump template binds its own event, to show that this takes the place of the offer.
 */
#include "game/vehicle/FuelTriggerControl.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/gameplay/GameManager.h"
#include "game/presentation/Fade.h"
#include "game/vehicle/FuelController.h"
#include "support/TestComponents.h"
#include "support/VehicleSystemsFixture.h"

namespace {

using engine::GameObject;

// The pump template in a driven Career level; things are put inside its
// trigger volume and seen in the next physics step.
class FuelTriggerControlTest : public testing_support::VehicleSystemsFixture {
protected:
    void SetUp() override {
        VehicleSystemsFixture::SetUp();
        // A pump whose scene binds its event to something else.
        WriteTemplate("test/BoundPump", R"({
          "name": "BoundPump", "template": "furniture/FuelPump",
          "children": [{"name": "Recorder", "components": [{"type": "TestRecorder", "fields": {"label": "bound"}}]}],
          "override": {"children": {"Trigger": {"components": {"FuelTriggerControl": {"OnTriggerWithPlayer": [
            {"object": "Recorder", "component": "TestRecorder", "op": "Ping"}]}}}}}})");
        StartDriving();
        bus = Gm()->CurrentVehicle.Get();
        trigger = Pump()->transform().Find("Trigger");
        control = trigger->GetComponent<game::FuelTriggerControl>();
        ASSERT_NE(control, nullptr);
    }
    void PutBusIn(GameObject* pump) {
        // The offset is in the pump's own space, so the helper works for a pump standing anywhere
        // and turned any way.
        bus->transform().SetPosition(pump->transform().TransformPoint({0, 0.3f, -3}));
        bus->transform().SetRotation(pump->transform().rotation());
        Steps(2);
    }
    GameObject* Marker() { return Pump()->transform().Find("Marker"); }

    GameObject* bus = nullptr;
    GameObject* trigger = nullptr;
    game::FuelTriggerControl* control = nullptr;
};

TEST_F(FuelTriggerControlTest, OnlyThePlayerSetsItOff) {
    GameObject* car = GameObject::Create("TrafficCar");
    car->tag = "Vehicle";
    car->transform().SetPosition(trigger->transform().position());
    car->AddComponent<engine::BoxCollider>()->SetSize({1.5f, 1.2f, 3.5f});
    // Without gravity the car stays at the centre of the volume for both steps, so its being
    // ignored is not down to falling out of it.
    car->AddComponent<engine::Rigidbody>()->useGravity = false;
    Steps(2);
    EXPECT_TRUE(trigger->activeSelf());
    EXPECT_FALSE(Fuel()->OfferOpen());
}

TEST_F(FuelTriggerControlTest, ThePlayerGetsOneVisitUntilTheTriggerIsSwitchedOnAgain) {
    PutBusIn(Pump());
    game::FuelController* fuel = Fuel();
    // The pump's poses and animation went to the fuel system, which asked the player.
    EXPECT_EQ(fuel->BusParkPosition.Get(), Pump()->transform().Find("ParkPoses"));
    EXPECT_EQ(fuel->FuelFillingAnim.Get(), Pump()->transform().Find("FillingAnim"));
    EXPECT_TRUE(fuel->OfferOpen());
    EXPECT_EQ(game::Fade::Instance()->FadeDir, 1);  // darkening
    EXPECT_FALSE(trigger->activeSelf());
    EXPECT_FALSE(Marker()->activeSelf());

    // Cancelling closes the offer but does not rearm the pump.
    fuel->FuelFillAskPanel_Cancle();
    Steps(5);  // still standing in the volume: no second offer
    EXPECT_FALSE(fuel->OfferOpen());

    control->ReEnableTrigger();
    EXPECT_TRUE(trigger->activeSelf());
    EXPECT_TRUE(Marker()->activeSelf());
    // The bus has not moved away. Switching the trigger on is enough for a body already inside to
    // be seen again.
    Steps(2);
    EXPECT_TRUE(fuel->OfferOpen());
}

TEST_F(FuelTriggerControlTest, ADelayedPumpAsksAfterItsDelay) {
    control->Delay = true;
    control->Delay_time = 1.5f;
    PutBusIn(Pump());
    // The trigger goes off on contact and not after the delay, so one visit cannot start a second
    // wait.
    EXPECT_FALSE(trigger->activeSelf());
    // Counting the two steps in PutBusIn, at most 1.44 s have passed at the first check and at
    // least 1.6 s at the second, on either side of the 1.5 s delay.
    StepSeconds(1.4f);
    EXPECT_FALSE(Fuel()->OfferOpen());
    StepSeconds(0.2f);
    EXPECT_TRUE(Fuel()->OfferOpen());
}

TEST_F(FuelTriggerControlTest, AnEventTheSceneBindsReplacesTheRefillQuestion) {
    GameObject* pump = engine::Instantiate(eng().templates().Get("test/BoundPump"));
    pump->transform().SetPosition(Yard(-40, -30));
    // The log is shared, so it is emptied to leave only the calls this visit makes. Exactly one
    // Ping is expected although the bus stands there for two steps.
    coretest::CallLog().clear();
    PutBusIn(pump);
    EXPECT_EQ(coretest::CallsOf({"Ping"}), std::vector<std::string>{"bound.Ping"});
    EXPECT_FALSE(Fuel()->OfferOpen());
    // The poses are handed over even when the scene's own event replaces the offer.
    EXPECT_EQ(Fuel()->BusParkPosition.Get(), pump->transform().Find("ParkPoses"));
}

}  // namespace
