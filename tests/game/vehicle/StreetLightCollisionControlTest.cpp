/*
 * Tests a street lamp that breaks when the bus hits it hard enough. SetUp places the lamp
 * template, and Ram backs the bus off, drives it at the lamp and waits until a hit speed is
 * recorded. A soft hit must change nothing but that record, while a hard one frees the pole as a
 * rigid body, leaves the base standing and lights the sparks, which later go out before the pole
 * is removed.
 */
#include "game/vehicle/StreetLightCollisionControl.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "support/VehicleSystemsFixture.h"

namespace {

using engine::GameObject;

// The breakable street lamp template beside a driven Career level, run into by the bus.
class StreetLightCollisionControlTest : public testing_support::VehicleSystemsFixture {
protected:
    void SetUp() override {
        VehicleSystemsFixture::SetUp();
        StartDriving();
        root = Place("furniture/StreetLamp", kSpot);
        pole = root->transform().Find("Pole");
        lamp = pole->GetComponent<game::StreetLightCollisionControl>();
        ASSERT_NE(lamp, nullptr);
        Steps(1);
    }
    void Ram(float speed) {
        PlaceBus(Yard(150, -150, 0.5f));  // out of any contact left from before
        Steps(25);
        DriveBusAt(kSpot, speed, 0.05f);
        // The wait ends at the first positive hit speed, or after 0.5 s without one, so a test
        // that rams twice must zero the value in between.
        RunUntil([&] { return lamp->currentHitVelocity > 0; }, 0.5f);
    }
    const engine::Vector3 kSpot = Yard(-60, -20);
    GameObject *root = nullptr, *pole = nullptr;
    game::StreetLightCollisionControl* lamp = nullptr;
};

TEST_F(StreetLightCollisionControlTest, TheSparksWaitSwitchedOffAtTheLampAndTheBase) {
    for (auto* spark : {&lamp->SparkVfx, &lamp->BottomSparkVFX}) {
        ASSERT_TRUE(*spark);
        EXPECT_FALSE((*spark)->activeSelf());
        EXPECT_NE((*spark)->GetComponent<engine::ParticleSystem>(), nullptr);
    }
    EXPECT_EQ(lamp->SparkVfx->transform().parent(), lamp->SparkPos.Get());
    EXPECT_EQ(lamp->BottomSparkVFX->transform().parent(), lamp->BottomSparkPos.Get());
}

TEST_F(StreetLightCollisionControlTest, ASoftHitLeavesItStandingAHardOneKnocksThePoleDown) {
    Ram(1.5f);
    EXPECT_GT(lamp->currentHitVelocity, 0);
    EXPECT_FALSE(lamp->once);
    EXPECT_EQ(pole->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(lamp->PoleBottom->transform().parent(), pole);

    // Without this reset the second Ram could stop waiting on the soft hit's leftover speed,
    // before the bus arrives.
    lamp->currentHitVelocity = 0;
    engine::Vector3 basePos = lamp->PoleBottom->transform().position();
    Ram(8);
    ASSERT_TRUE(lamp->once);
    // The base stays where it stood; the pole is a falling body.
    EXPECT_EQ(lamp->PoleBottom->transform().parent(), root);
    EXPECT_LT(engine::Vector3::Distance(lamp->PoleBottom->transform().position(), basePos), 0.01f);
    auto* body = pole->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, lamp->KhambaMass);
    EXPECT_LE(lamp->currentHitForce, lamp->MaxHitForce);
    // The force grows in proportion to the hit speed until MaxHitForce caps it.
    EXPECT_FLOAT_EQ(lamp->currentHitForce,
                    std::min(lamp->HitForce * lamp->currentHitVelocity, lamp->MaxHitForce));
    EXPECT_TRUE(lamp->SparkVfx->activeSelf());
    EXPECT_TRUE(lamp->BottomSparkVFX->activeSelf());
}

TEST_F(StreetLightCollisionControlTest, TheSparksDieDownAndThePoleGoesAfterItsLife) {
    Ram(8);
    ASSERT_TRUE(lamp->once);
    PlaceBus(Yard(150, -150, 0.5f));
    // The lamp component sits on the pole and goes with it, so these references are copied out
    // beforehand. A Ref tests false once its object is destroyed, which a raw pointer could not
    // show.
    engine::Ref<GameObject> poleRef = pole, spark = lamp->SparkVfx, bottom = lamp->BottomSparkVFX;
    engine::Ref<GameObject> base = lamp->PoleBottom;
    StepSeconds(lamp->SparkLifeTime + 0.05f);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_FALSE(bottom->activeSelf());
    // Added to the first wait, this comes to KhambaLife plus 0.05 s, just past the pole's removal.
    StepSeconds(static_cast<float>(lamp->KhambaLife) - lamp->SparkLifeTime);
    EXPECT_FALSE(poleRef);
    EXPECT_FALSE(spark);
    EXPECT_FALSE(bottom);
    EXPECT_TRUE(base);  // the stump stays
}

}  // namespace
