/*
 * Plays the tow scene on simulated time and compares the bus before and after BackTime: until then
 * it rolls backwards on turning wheels with the truck hidden, afterwards it stands still and the
 * truck shows. The checks straddle the switch, stepping to 0.1 s before it and then 0.2 s further.
 */
#include "game/vehicle/TowAnimationControl.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/vehicle/MeshBlink.h"
#include "support/VehicleSystemsFixture.h"

namespace {

using engine::GameObject;

class TowAnimationControlTest : public testing_support::VehicleSystemsFixture {};

TEST_F(TowAnimationControlTest, TheBusBacksOutThenStopsAndTheTowAppears) {
    StartDriving();
    GameObject* scene = Place("furniture/TowAnimation", Yard(-60, 150));
    auto* tow = scene->GetComponent<game::TowAnimationControl>();
    ASSERT_NE(tow, nullptr);
    GameObject* bus = scene->transform().Find("Bus");
    GameObject* truck = scene->transform().Find("Bus/TowTruck");
    ASSERT_EQ(tow->AllTires.size(), 4u);  // the bus's wheels, not the truck's beacon
    for (auto& tire : tow->AllTires) EXPECT_TRUE(tire->enabled());
    EXPECT_FALSE(truck->activeSelf());

    float startZ = bus->transform().position().z;
    float startTurn = bus->transform().Find("WheelRearLeft")->transform().localEulerAngles().x;
    StepSeconds(tow->BackTime - 0.1f);
    // Backing lowers z by 1.5 units a second: with a BackTime of 4, say, 3.9 s would move the bus
    // 5.85, give or take 0.1.
    EXPECT_NEAR(bus->transform().position().z, startZ - 1.5f * (tow->BackTime - 0.1f), 0.1f);
    EXPECT_NE(bus->transform().Find("WheelRearLeft")->transform().localEulerAngles().x, startTurn);
    EXPECT_FALSE(truck->activeSelf());

    StepSeconds(0.2f);
    EXPECT_TRUE(truck->activeSelf());
    for (auto& tire : tow->AllTires) EXPECT_FALSE(tire->enabled());
    EXPECT_FALSE(tow->BusBackingScript->enabled());
    float stoppedZ = bus->transform().position().z;
    StepSeconds(1);
    EXPECT_FLOAT_EQ(bus->transform().position().z, stoppedZ);
    // The tow's own beacon blinks on.
    EXPECT_TRUE(truck->transform().Find("Beacon")->GetComponent<game::MeshBlink>()->IsBlinking());
}

}  // namespace
