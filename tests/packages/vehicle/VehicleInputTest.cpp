/*
 * Checks how VehicleInput turns buttons, a steering wheel value and the keyboard into the inputs
 * of the VehicleController on the same bus. Tests set fields or call the button setters, run
 * physics steps, and read the controller: the mapping happens during a step, not on assignment.
 * ResetAllVehicleInputs() and GiveInitialBusInputs() are the exceptions and write to the
 * controller at once. While the input component is disabled, the controller keeps what it last
 * had.
 */
#include "packages/vehicle/VehicleInput.h"

#include <gtest/gtest.h>

#include "packages/vehicle/DrivingKeyboard.h"
#include "packages/vehicle/VehicleTestSupport.h"

namespace {

using packages::DrivingKeyboard;

class VehicleInputTest : public vehicle_test::VehicleFixture {
protected:
    void SetUp() override {
        Ground(2000);
        bus_ = Spawn("CityBus");
    }
    packages::VehicleInput& In() { return InputOf(bus_); }
    packages::VehicleController& C() { return Controller(bus_); }
    engine::GameObject* bus_ = nullptr;
};

TEST_F(VehicleInputTest, ResetAllVehicleInputsZeroesEveryAxisAndTheController) {
    In().steerLeft = 1;
    In().steerRight = 0.5f;
    In().throttle = 1;
    In().brake = 1;
    In().handbrake = 1;
    In().steeringWheelInput = -0.4f;
    // Set directly on the controller, so the test shows that the reset clears these as well,
    // without waiting for a step.
    C().steerInput = C().throttleInput = C().brakeInput = C().handbrakeInput = 0.7f;
    In().ResetAllVehicleInputs();
    EXPECT_EQ(In().steerLeft + In().steerRight + In().throttle + In().brake + In().handbrake, 0.0f);
    EXPECT_EQ(In().steeringWheelInput, 0.0f);
    EXPECT_EQ(C().steerInput, 0.0f);
    EXPECT_EQ(C().throttleInput, 0.0f);
    EXPECT_EQ(C().brakeInput, 0.0f);
    EXPECT_EQ(C().handbrakeInput, 0.0f);
}

TEST_F(VehicleInputTest, GiveInitialBusInputsSetsFullThrottleAndNothingElse) {
    C().steerInput = 0.5f;
    C().brakeInput = 1;
    C().handbrakeInput = 1;
    In().GiveInitialBusInputs();
    EXPECT_EQ(C().steerInput, 0.0f);
    EXPECT_EQ(C().throttleInput, 1.0f);
    EXPECT_EQ(C().brakeInput, 0.0f);
    EXPECT_EQ(C().handbrakeInput, 0.0f);
}

struct SteerCase {
    const char* name;
    bool wheelScheme;
    float wheel, left, right;
    float expected;
};

class VehicleInputSteering : public VehicleInputTest,
                             public ::testing::WithParamInterface<SteerCase> {};

TEST_P(VehicleInputSteering, ComesFromTheWheelOrTheButtonsAsTheSchemeSays) {
    const SteerCase& c = GetParam();
    In().useSteeringWheel = c.wheelScheme;
    In().SteerInput(c.wheel);
    In().steerLeft = c.left;
    In().steerRight = c.right;
    Steps(1);
    EXPECT_FLOAT_EQ(C().steerInput, c.expected);
}

// Buttons give right minus left, limited to 1: 1 - 1 = 0, and 2 - 0 = 2 becomes 1. With the wheel
// scheme on, the wheel value is limited the same way and the buttons are ignored, so left = 1 with
// the wheel at 0.3 still steers 0.3.
INSTANTIATE_TEST_SUITE_P(
    Vehicle, VehicleInputSteering,
    ::testing::Values(SteerCase{"WheelSchemeTakesTheWheel", true, 0.3f, 1, 0, 0.3f},
                      SteerCase{"WheelIsClamped", true, 1.7f, 0, 0, 1.0f},
                      SteerCase{"ButtonsIgnoreTheWheel", false, 0.3f, 1, 0, -1.0f},
                      SteerCase{"RightButton", false, -0.8f, 0, 1, 1.0f},
                      SteerCase{"BothButtonsCancel", false, 0, 1, 1, 0.0f},
                      SteerCase{"ButtonSumIsClamped", false, 0, 0, 2, 1.0f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(VehicleInputTest, SwitchingToTheButtonsTakesEffectOnTheNextStep) {
    In().useSteeringWheel = true;
    In().SteerInput(0.9f);
    Steps(1);
    EXPECT_FLOAT_EQ(C().steerInput, 0.9f);
    In().useSteeringWheel = false;
    // Both buttons are up, so the 0.9 left from the wheel must not show through.
    Steps(1);
    EXPECT_FLOAT_EQ(C().steerInput, 0.0f);
}

TEST_F(VehicleInputTest, TheBrakeButtonBrakesWhileMovingAndReversesWhenStopped) {
    In().throttle = 1;
    Steps(100);
    In().throttle = 0;
    In().brake = 1;
    // Still rolling, so the pedal means brake; once the bus has stopped, the same held pedal
    // becomes full reverse throttle.
    Steps(1);
    EXPECT_EQ(C().brakeInput, 1.0f);
    EXPECT_EQ(C().throttleInput, 0.0f);
    Steps(400);  // stops, then backs away
    EXPECT_EQ(C().throttleInput, -1.0f);
    EXPECT_LT(C().speed(), -5.0f);

    In().reverseWithBrake = false;
    // The brake is still held; with reversing off it now stops the bus from backing away and holds
    // it.
    Steps(200);
    EXPECT_NEAR(C().speed(), 0.0f, 0.1f);
}

TEST_F(VehicleInputTest, ArrowsAndWasdDriveLikeTheButtons) {
    DrivingKeyboard& keys = DrivingKeyboard::Get();
    keys.SetKey("W", true);
    keys.SetKey("Right", true);
    keys.SetKey("Space", true);
    Steps(1);
    EXPECT_EQ(C().throttleInput, 1.0f);
    EXPECT_EQ(C().steerInput, 1.0f);
    EXPECT_EQ(C().handbrakeInput, 1.0f);
    keys.ReleaseAll();
    // The source takes the place of SetKey calls: the next step uses the keys it returns, and only
    // left is down.
    keys.SetSource([] {
        DrivingKeyboard::Keys k;
        k.left = true;
        return k;
    });
    Steps(1);
    EXPECT_EQ(C().throttleInput, 0.0f);
    EXPECT_EQ(C().steerInput, -1.0f);
}

TEST_F(VehicleInputTest, WhileDisabledItFeedsNothing) {
    In().SetEnabled(false);
    C().throttleInput = 0.25f;
    In().throttle = 1;
    In().steerLeft = 1;
    Steps(5);
    // Neither overwritten with the throttle of 1 nor cleared to 0.
    EXPECT_EQ(C().throttleInput, 0.25f);
    EXPECT_EQ(C().steerInput, 0.0f);
}

TEST_F(VehicleInputTest, ButtonBindingsPressAndRelease) {
    In().SetThrottle(1);
    In().SetSteerLeft(1);
    Steps(1);
    EXPECT_EQ(C().throttleInput, 1.0f);
    EXPECT_EQ(C().steerInput, -1.0f);
    In().SetThrottle(0);
    In().SetSteerLeft(0);
    In().SetHandbrake(1);
    Steps(1);
    EXPECT_EQ(C().throttleInput, 0.0f);
    EXPECT_EQ(C().steerInput, 0.0f);
    EXPECT_EQ(C().handbrakeInput, 1.0f);
}

}  // namespace
