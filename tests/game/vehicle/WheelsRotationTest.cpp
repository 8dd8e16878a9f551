#include "game/vehicle/WheelsRotation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/GameObject.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

class WheelsRotationTest : public testing_support::GameFixture {};

// The wheel's turn about its own x axis, in degrees.
float Pitch(const GameObject* w) {
    engine::Vector3 f = w->transform().localRotation() * engine::Vector3::Forward();
    return std::atan2(-f.y, f.z) * 180.0f / 3.14159265f;
}

TEST_F(WheelsRotationTest, TurnsItsWheelBySpeedDegreesEveryFrameWhileActive) {
    GameObject* wheel = GameObject::Create("Wheel");
    auto* spin = wheel->AddComponent<game::WheelsRotation>();
    EXPECT_TRUE(spin->RotActive);
    EXPECT_EQ(spin->speed, 15);
    Frames(1);  // it starts; its own object is the wheel
    EXPECT_EQ(spin->wheel.Get(), wheel);
    float before = Pitch(wheel);
    Frames(2);
    EXPECT_NEAR(Pitch(wheel) - before, 30, 0.01f);
    // Per frame, not per second: the same two frames at a slower rate.
    engine_->RunFrames(2, 0.1f);
    EXPECT_NEAR(Pitch(wheel) - before, 60, 0.01f);
    spin->RotActive = false;
    Frames(3);
    EXPECT_NEAR(Pitch(wheel) - before, 60, 0.01f);
}

TEST_F(WheelsRotationTest, TurnsTheWheelItIsGivenRatherThanItself) {
    GameObject* hub = GameObject::Create("Hub");
    GameObject* wheel = GameObject::Create("Wheel", hub);
    auto* spin = hub->AddComponent<game::WheelsRotation>();
    spin->wheel = wheel;
    spin->speed = 10;
    Frames(3);
    EXPECT_NEAR(Pitch(wheel), 30, 0.01f);
    EXPECT_NEAR(Pitch(hub), 0, 0.01f);
}

}  // namespace
