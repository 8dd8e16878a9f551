/*
 * Checks that a menu vehicle glides to a target in a set time, with its wheels spinning forwards
 * or backwards on the way. The fixture builds a model with one wheel and a target 40 units ahead,
 * and each test starts the move with TriggerLerpTo and steps time to look at position, heading and
 * wheel.
 */
#include "game/menus/AIVehicleLerp.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/menus/VehicleAttributes.h"
#include "packages/movers/AutoMoveAndRotate.h"
#include "support/GameFixture.h"

namespace {

class AIVehicleLerpTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        model_ = engine::GameObject::Create("Model");
        model_->transform().SetPosition({0, 0, -40});
        record_ = model_->AddComponent<game::VehicleAttributes>();
        // The two speeds differ in sign and size, so a test can tell which one was applied.
        record_->forward_WheelRotSpeed = 300;
        record_->reverse_WheelRotSpeed = -200;
        spin_ = engine::GameObject::Create("Wheel", model_)
                    ->AddComponent<packages::AutoMoveAndRotate>();
        // Starts disabled, so a spinning wheel in a test is the work of TriggerLerpTo.
        spin_->SetEnabled(false);
        record_->WheelsRot = {spin_};
        mover_ = model_->AddComponent<game::AIVehicleLerp>();
        mover_->VehicleAttributes = record_;
        mover_->timeToLerp = 2;
        target_ = engine::GameObject::Create("Target");
        // Turned 90 degrees away from the model, which shows whether the heading is taken over.
        target_->transform().SetPositionAndRotation({0, 0, 0},
                                                    engine::Quaternion::Euler({0, 90, 0}));
        Frames(1);
    }
    engine::GameObject *model_ = nullptr, *target_ = nullptr;
    game::VehicleAttributes* record_ = nullptr;
    packages::AutoMoveAndRotate* spin_ = nullptr;
    game::AIVehicleLerp* mover_ = nullptr;
};

TEST_F(AIVehicleLerpTest, DrivesToItsTargetWithTheWheelsTurningThenStops) {
    mover_->TriggerLerpTo(target_, true);
    EXPECT_TRUE(spin_->enabled());
    EXPECT_FLOAT_EQ(spin_->rotateDegreesPerSecond.x, 300);
    Seconds(1.0f);
    float z = model_->transform().position().z;
    // From -40 to 0 in 2 s, the model should be near -20 after 1 s; the bounds allow 5 either way.
    EXPECT_GT(z, -25.0f);
    EXPECT_LT(z, -15.0f) << "half way after half the time";
    EXPECT_TRUE(mover_->AllowLerp);
    // 2.2 s in all, just past the 2 s move.
    Seconds(1.2f);
    EXPECT_NEAR(model_->transform().position().z, 0.0f, 1e-4f);
    EXPECT_FALSE(mover_->AllowLerp);
    EXPECT_FALSE(spin_->enabled()) << "the wheels stop on arrival";
    EXPECT_NEAR(model_->transform().eulerAngles().y, 0.0f, 1e-3f)
        << "turns only with AdoptRotation";
}

TEST_F(AIVehicleLerpTest, ReversesWithTheWheelsTurningBackAndTakesTheTargetsHeading) {
    mover_->AdoptRotation = true;
    mover_->TriggerLerpTo(target_, false);
    EXPECT_FLOAT_EQ(spin_->rotateDegreesPerSecond.x, -200);
    Seconds(2.5f);
    EXPECT_NEAR(model_->transform().eulerAngles().y, 90.0f, 0.01f);
}

TEST_F(AIVehicleLerpTest, StopLerpHoldsItWhereItIs) {
    mover_->TriggerLerpTo(target_, true);
    Seconds(0.5f);
    mover_->StopLerp();
    // Read right after the stop, a quarter of the way through the move, and compared after another
    // second.
    float z = model_->transform().position().z;
    EXPECT_FALSE(spin_->enabled());
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(model_->transform().position().z, z);
    EXPECT_FLOAT_EQ(mover_->t, 0.0f);
}

}  // namespace
