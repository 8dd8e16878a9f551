/*
 * Feeds key names to the shared DrivingKeyboard and checks which driving controls they hold down.
 * A test gets the keyboard with Get(), presses and releases with SetKey(), and reads the combined
 * state from keys(). Each test has its own engine, and the keyboard is expected to start with no
 * key held.
 */
#include "packages/vehicle/DrivingKeyboard.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/TempDir.h"

namespace {

using Keys = packages::DrivingKeyboard::Keys;

class VehicleKeyboardTest : public ::testing::Test {
protected:
    VehicleKeyboardTest() : eng_({KERBSIDE_ASSET_DIR, dir_.path()}) {}
    // Declared before eng_, which is built with its path: members are built in this order and torn
    // down in reverse, so the directory outlives the engine.
    testing_support::TempDir dir_;
    engine::Engine eng_;
};

struct KeyCase {
    const char* key;
    Keys expected;
};

class VehicleKeyboardKeys : public VehicleKeyboardTest,
                            public ::testing::WithParamInterface<KeyCase> {};

TEST_P(VehicleKeyboardKeys, ArrowsAndWasdMapToTheDrivingControls) {
    auto& kb = packages::DrivingKeyboard::Get();
    kb.SetKey(GetParam().key, true);
    EXPECT_EQ(kb.keys(), GetParam().expected);
    kb.SetKey(GetParam().key, false);
    EXPECT_EQ(kb.keys(), Keys{});
}

// Up and W expect the same third flag, accelerate. Escape drives nothing, so its expected Keys
// stay at their defaults. The key also names the test, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Vehicle, VehicleKeyboardKeys,
                         ::testing::Values(KeyCase{"Up", {false, false, true, false, false}},
                                           KeyCase{"W", {false, false, true, false, false}},
                                           KeyCase{"Down", {false, false, false, true, false}},
                                           KeyCase{"S", {false, false, false, true, false}},
                                           KeyCase{"Left", {true, false, false, false, false}},
                                           KeyCase{"A", {true, false, false, false, false}},
                                           KeyCase{"Right", {false, true, false, false, false}},
                                           KeyCase{"D", {false, true, false, false, false}},
                                           KeyCase{"Space", {false, false, false, false, true}},
                                           KeyCase{"Escape", {}}),
                         [](const auto& p) { return std::string(p.param.key); });

TEST_F(VehicleKeyboardTest, TwoKeysForOneControlReleaseOneAtATime) {
    auto& kb = packages::DrivingKeyboard::Get();
    kb.SetKey("Up", true);
    kb.SetKey("W", true);
    // W still holds the control, so releasing Up must not clear it.
    kb.SetKey("Up", false);
    EXPECT_TRUE(kb.keys().accelerate);
    kb.SetKey("W", false);
    EXPECT_FALSE(kb.keys().accelerate);
}

TEST_F(VehicleKeyboardTest, ThereIsNoKeyboardUntilOneIsAskedFor) {
    EXPECT_EQ(packages::DrivingKeyboard::Current(), nullptr);
    packages::DrivingKeyboard& kb = packages::DrivingKeyboard::Get();
    EXPECT_EQ(packages::DrivingKeyboard::Current(), &kb);
}

}  // namespace
