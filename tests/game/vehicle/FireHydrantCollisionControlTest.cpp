/*
 * Drives the bus into a hydrant placed from its template and checks when it breaks, how hard it is
 * pushed and what is left afterwards. SetUp starts the level and finds the component on the
 * "Hydrant" child; Ram makes one run-up and stops once a contact speed has been recorded. The
 * tests then read that speed in currentHitVelocity together with the once flag, which turns true
 * when the hydrant breaks. Both stay set after a hit, so a second run needs the speed cleared or a
 * fresh hydrant.
 */
#include "game/vehicle/FireHydrantCollisionControl.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GameManager.h"
#include "support/VehicleSystemsFixture.h"

namespace {

using engine::GameObject;

// The hydrant template beside a driven Career level, run into by the bus.
class FireHydrantCollisionControlTest : public testing_support::VehicleSystemsFixture {
protected:
    void SetUp() override {
        VehicleSystemsFixture::SetUp();
        StartDriving();
        root = Place("furniture/FireHydrant", kSpot);
        // The component sits on a child of the placed root. The root outlives the child, which is
        // destroyed at the end of its life.
        hydrantObject = root->transform().Find("Hydrant");
        hydrant = hydrantObject->GetComponent<game::FireHydrantCollisionControl>();
        ASSERT_NE(hydrant, nullptr);
        Steps(1);
    }
    // Runs the bus into the hydrant at `speed` m/s and lets the contact be seen.
    void Ram(float speed) {
        PlaceBus(Yard(150, -150, 0.5f));  // out of any contact left from before
        Steps(25);
        DriveBusAt(kSpot, speed, 0.05f);
        // The wait ends at the first positive speed, so a value left from an earlier hit would end
        // it at once. The result is not checked here; a run that misses shows up in the caller's
        // own expectations.
        RunUntil([&] { return hydrant->currentHitVelocity > 0; }, 0.5f);
    }
    const engine::Vector3 kSpot = Yard(-60, 20);
    GameObject* root = nullptr;
    GameObject* hydrantObject = nullptr;
    game::FireHydrantCollisionControl* hydrant = nullptr;
};

TEST_F(FireHydrantCollisionControlTest, TheWaterWaitsSwitchedOffWhereTheHydrantStands) {
    ASSERT_TRUE(hydrant->WaterSplashVfx);
    EXPECT_FALSE(hydrant->WaterSplashVfx->activeSelf());
    EXPECT_EQ(hydrant->WaterSplashVfx->transform().parent(), hydrant->WaterSplashPos.Get());
    EXPECT_EQ(hydrant->WaterSplashPos->transform().parent(), root);  // not riding on the hydrant
    EXPECT_EQ(hydrant->WaterSplash->transform().parent(), hydrant->WaterSplashVfx.Get());
    EXPECT_FALSE(hydrant->WaterSpread->activeSelf());
    EXPECT_TRUE(hydrant->WaterNozzle);
    EXPECT_FALSE(hydrant->once);
}

TEST_F(FireHydrantCollisionControlTest, ASoftHitLeavesItStandingForAHarderOne) {
    Ram(1.5f);
    EXPECT_GT(hydrant->currentHitVelocity, 0);
    EXPECT_LT(hydrant->currentHitVelocity, hydrant->thresholdVelocity);
    EXPECT_FALSE(hydrant->once);
    // The hydrant has no Rigidbody until it breaks, so a null here means it is still a fixed
    // obstacle.
    EXPECT_EQ(hydrantObject->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FALSE(hydrant->WaterSplashVfx->activeSelf());

    // Without this reset the second Ram would return on the old speed, before the bus had reached
    // the hydrant.
    hydrant->currentHitVelocity = 0;
    Ram(8);
    EXPECT_TRUE(hydrant->once);
    auto* body = hydrantObject->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, hydrant->HydrantMass);
    EXPECT_TRUE(hydrant->WaterSplashVfx->activeSelf());
    EXPECT_FALSE(hydrant->WaterSpread->activeSelf());
    // The spread comes on later than the splash. The extra 0.05 s is a margin of a little over two
    // 0.02 s steps.
    StepSeconds(hydrant->SpreadActivateWait + 0.05f);
    EXPECT_TRUE(hydrant->WaterSpread->activeSelf());
}

TEST_F(FireHydrantCollisionControlTest, TheImpulseFollowsTheSpeedUpToItsCap) {
    struct Case {
        const char* what;
        float hitForce;
    } cases[] = {{"below the cap", 40}, {"capped", 500}};
    // For a contact measured at 8 m/s, the two forces would come to 320 and 4000 before the cap is
    // applied.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own hydrant: a broken one already has once set, and the wait below
        // would end without a hit.
        root = Place("furniture/FireHydrant", Yard(kSpot.x + 20, kSpot.z));
        hydrantObject = root->transform().Find("Hydrant");
        hydrant = hydrantObject->GetComponent<game::FireHydrantCollisionControl>();
        hydrant->HitForce = c.hitForce;
        Steps(1);
        DriveBusAt(Yard(kSpot.x + 20, kSpot.z), 8, 0.05f);
        ASSERT_TRUE(RunUntil([&] { return hydrant->once; }, 0.5f));
        // Worked out from the recorded contact speed, not from the 8 m/s asked for, so speed lost
        // on the way does not upset the comparison.
        float want = std::min(c.hitForce * hydrant->currentHitVelocity, hydrant->MaxHitForce);
        EXPECT_FLOAT_EQ(hydrant->currentHitForce, want);
        EXPECT_LE(hydrant->currentHitForce, hydrant->MaxHitForce);
        // Pushed the way the bus drives.
        engine::Vector3 v = hydrantObject->GetComponent<engine::Rigidbody>()->velocity();
        EXPECT_GT(v.z, 0);
        PlaceBus(Yard(150, -150, 0.5f));
        Steps(2);
    }
}

TEST_F(FireHydrantCollisionControlTest, AfterItsLifeTheHydrantAndWaterGoAndTheNozzleStays) {
    Ram(8);
    ASSERT_TRUE(hydrant->once);
    // The references are taken while the component still exists, because its fields go with the
    // hydrant. They turn false when their objects are destroyed, which a raw pointer could not
    // show.
    engine::Ref<GameObject> hydrantRef = hydrantObject;
    engine::Ref<GameObject> water = hydrant->WaterSplashVfx;
    engine::Ref<GameObject> nozzle = hydrant->WaterNozzle;
    PlaceBus(Yard(150, -150, 0.5f));
    // The two waits bracket the end of life by 0.2 s on each side: with a life of 5 s the checks
    // would fall at about 4.8 s and 5.2 s.
    StepSeconds(static_cast<float>(hydrant->HydrantLife) - 0.2f);
    EXPECT_TRUE(hydrantRef);
    StepSeconds(0.4f);
    EXPECT_FALSE(hydrantRef);
    EXPECT_FALSE(water);
    ASSERT_TRUE(nozzle);
    EXPECT_EQ(nozzle->transform().parent(), root);
}

TEST_F(FireHydrantCollisionControlTest, OnlyThePlayerBreaksIt) {
    GameObject* car = GameObject::Create("TrafficCar");
    car->tag = "Vehicle";
    car->transform().SetPosition(Yard(kSpot.x, kSpot.z - 1.3f, 0.8f));
    car->AddComponent<engine::BoxCollider>()->SetSize({1.6f, 1.4f, 2});
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->mass = 1200;
    // Faster than the 8 m/s at which the bus breaks the hydrant, so it is not a lack of speed that
    // keeps it standing.
    body->SetVelocity({0, 0, 10});
    StepSeconds(0.5f);
    EXPECT_LT(body->velocity().z, 5);  // it ran into the hydrant
    EXPECT_FALSE(hydrant->once);
    EXPECT_EQ(hydrantObject->GetComponent<engine::Rigidbody>(), nullptr);
}

}  // namespace
