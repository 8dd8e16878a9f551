/*
 * Checks that the global SteeringWheel flag decides, at the next physics step, whether the
 * controller steers by the wheel value or by the buttons. Both inputs are set once and held with
 * opposite effect, so the value of steerInput alone tells which one was used.
 */
#include "game/vehicle/VehicleSteeringScheme.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/state/StaticVariables.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleInput.h"
#include "support/GameFixture.h"

namespace {

using game::StaticVariables;

class VehicleSteeringSchemeTest : public testing_support::GameFixture {
protected:
    void Build() {
        engine::GameObject* bus = engine::GameObject::Create("Bus");
        // Kinematic, so that forces do not move the bus while the steering is checked.
        bus->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        controller = bus->AddComponent<packages::VehicleController>();
        input = bus->AddComponent<packages::VehicleInput>();
        bus->AddComponent<game::VehicleSteeringScheme>();
        Frames(1);
    }
    // Exactly one physics step (0.02 s) per frame.
    void Step() { eng().Frame(0.021f); }
    packages::VehicleController* controller = nullptr;
    packages::VehicleInput* input = nullptr;
};

TEST_F(VehicleSteeringSchemeTest, TheNextStepSteersFromTheChosenScheme) {
    Build();
    input->SteerInput(0.7f);  // what the wheel shows
    input->SetSteerLeft(1);   // a left button held at the same time

    StaticVariables::SteeringWheel = true;
    Step();
    EXPECT_TRUE(input->useSteeringWheel);
    EXPECT_FLOAT_EQ(controller->steerInput, 0.7f);

    StaticVariables::SteeringWheel = false;  // switched to the buttons
    Step();
    EXPECT_FALSE(input->useSteeringWheel);
    // Left is negative, so a fully held left button arrives as -1.
    EXPECT_FLOAT_EQ(controller->steerInput, -1.0f);

    // The wheel value is not set again: 0.7 has to survive the time spent on the buttons.
    StaticVariables::SteeringWheel = true;
    Step();
    EXPECT_FLOAT_EQ(controller->steerInput, 0.7f);
}

}  // namespace
