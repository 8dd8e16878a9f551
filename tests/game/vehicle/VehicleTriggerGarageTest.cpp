/*
 * Checks how a show vehicle's random driving ends and begins again. SetUp holds it above a marker
 * tagged Stop and lets it fall; touching the marker sets once and switches the random input off,
 * and disabling the garage component undoes both.
 */
#include "game/vehicle/VehicleTriggerGarage.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleInput.h"
#include "packages/vehicle/VehicleRandomInput.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

// The garage's show vehicle, dropped onto a stop marker.
class VehicleTriggerGarageTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* stop = GameObject::Create("StopMarker");
        // The tag is what matters here: the crate in the last test has a box of the same size and
        // must not stop the vehicle.
        stop->tag = "Stop";
        stop->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 10});
        vehicle = GameObject::Create("ShowBus");
        // The underside starts at 1.5 and the marker's top is at 0.5. Falling that distance of 1
        // takes about 0.45 s at 9.81, which is why the first test looks at 0.3 s and again at 1.3
        // s.
        vehicle->transform().SetPosition({0, 2, 0});
        vehicle->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 4});
        vehicle->AddComponent<engine::Rigidbody>()->mass = 1000;
        vehicle->AddComponent<packages::VehicleController>();
        input = vehicle->AddComponent<packages::VehicleInput>();
        random = vehicle->AddComponent<packages::VehicleRandomInput>();
        garage = vehicle->AddComponent<game::VehicleTriggerGarage>();
    }
    GameObject* vehicle = nullptr;
    packages::VehicleInput* input = nullptr;
    packages::VehicleRandomInput* random = nullptr;
    game::VehicleTriggerGarage* garage = nullptr;
};

TEST_F(VehicleTriggerGarageTest, TouchingAStopMarkerEndsTheRandomDriving) {
    Seconds(0.3f);
    EXPECT_TRUE(random->enabled());
    Seconds(1.0f);  // fallen onto the marker
    EXPECT_TRUE(garage->once);
    EXPECT_FALSE(random->enabled());
}

TEST_F(VehicleTriggerGarageTest, ShownAgainItDrivesOffAfresh) {
    Seconds(1.3f);
    ASSERT_FALSE(random->enabled());
    input->SetSteerRight(1);
    // The reset happens on disabling, so the vehicle is ready before it is shown again.
    garage->SetEnabled(false);
    EXPECT_FALSE(garage->once);
    EXPECT_TRUE(random->enabled());
    EXPECT_FLOAT_EQ(input->steerRight, 0);
}

TEST_F(VehicleTriggerGarageTest, OtherObjectsDoNotStopIt) {
    // Well clear of the marker at the origin, which reaches only 5 to each side.
    vehicle->transform().SetPosition({30, 2, 0});
    GameObject* box = GameObject::Create("Crate");
    box->transform().SetPosition({30, 0, 0});
    box->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 10});
    Seconds(1.3f);
    EXPECT_FALSE(garage->once);
    EXPECT_TRUE(random->enabled());
}

}  // namespace
