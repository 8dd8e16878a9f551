/*
 * Puts a box-shaped car on four ray-cast wheels and checks its springs, drive, steering and brakes
 * over many steps. SetUp builds the ground, the car with its shell collider, the body and then the
 * wheels, which are made from a reference to that body. The tests set forces through Control, let
 * Steps run the world and read the outcome from the body, the car's transform and the wheel
 * states. Controls stay in force until the next call, so one Control serves all the steps after
 * it.
 */
#include "engine/physics/RaycastVehicle.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using engine::RaycastVehicle;
using engine::Vector3;

// A 1000 kg box on four wheels, driven directly.
class PhysicsRaycastVehicleTest : public physics_test::PhysicsFixture {
protected:
    void SetUp() override {
        Ground(1000);
        car_ = Make("Car", {0, 0.2f, 0});
        engine::GameObject* shell = Make("Shell", {0, 0.9f, 0}, car_);
        shell->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.0f, 4.0f});
        body_ = car_->AddComponent<engine::Rigidbody>();
        body_->mass = 1000;
        wheels_ = std::make_unique<RaycastVehicle>(*body_);
        std::vector<RaycastVehicle::Wheel> ws;
        // The loop order fixes the wheel indices: 0 left front, 1 left rear, 2 right front, 3
        // right rear. Control relies on even numbers being front wheels.
        for (float x : {-0.8f, 0.8f})
            for (float z : {1.3f, -1.3f}) {
                RaycastVehicle::Wheel w;
                w.mountPoint = {x, 0.7f, z};
                w.radius = 0.35f;
                w.restLength = 0.3f;
                w.front = z > 0;
                ws.push_back(w);
            }
        wheels_->SetWheels(ws);
    }
    // Lets go of the wheels while the body they refer to still exists.
    void TearDown() override { wheels_.reset(); }
    // Splits the totals over the wheels: drive goes in halves to the two rear wheels, brake in
    // quarters to all four, and the full steering angle to both front wheels. Control(4000, 0, 0)
    // thus gives wheels 1 and 3 a force of 2000 each.
    void Control(float drive, float brake, float steer) {
        for (size_t i = 0; i < 4; ++i)
            wheels_->SetWheelControl(i, i % 2 == 1 ? drive / 2 : 0, brake / 4,
                                     i % 2 == 0 ? steer : 0);
    }

    engine::GameObject* car_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    std::unique_ptr<RaycastVehicle> wheels_;
};

TEST_F(PhysicsRaycastVehicleTest, TheBodyRestsOnItsSprings) {
    Steps(100);
    EXPECT_TRUE(wheels_->IsActive());
    EXPECT_EQ(wheels_->wheelsOnGround(), 4);
    // Each spring carries a quarter of the weight: stiffness x compression = g / 4.
    float compression = 9.81f / (4 * 30.0f);
    auto s = wheels_->wheelState(0);
    // The compression is 9.81 / 120 = 0.082 m, which leaves the spring about 0.218 m long. Each
    // wheel then carries 1000 x 9.81 / 4 = 2452.5 N.
    EXPECT_NEAR(s.suspensionLength, 0.3f - compression, 0.01f);
    EXPECT_NEAR(s.suspensionForce, 1000 * 9.81f / 4, 150.0f);
    EXPECT_NEAR(s.contactPoint.y, 0.0f, 1e-3f);
    EXPECT_NEAR(s.contactNormal.y, 1.0f, 1e-4f);
    // Mount 0.7 above the origin, the spring below it, then the wheel down to the road.
    EXPECT_NEAR(car_->transform().position().y, (0.3f - compression) + 0.35f - 0.7f, 0.02f);
}

TEST_F(PhysicsRaycastVehicleTest, DriveForcePushesItForwardAndSteeringTurnsItRight) {
    Steps(50);
    Control(4000, 0, 0);
    Steps(100);
    EXPECT_NEAR(body_->velocity().z, 4000.0f / 1000 * 2, 0.6f);  // about 4 m/s² for two seconds
    EXPECT_NEAR(body_->velocity().x, 0.0f, 0.05f);
    Control(1000, 0, 20);
    Steps(100);
    EXPECT_GT(car_->transform().eulerAngles().y, 20.0f);
    EXPECT_GT(car_->transform().position().x, 0.5f);  // turned towards +x, its right
}

TEST_F(PhysicsRaycastVehicleTest, BrakesBringItToRest) {
    Steps(50);
    Control(4000, 0, 0);
    Steps(100);
    Control(0, 8000, 0);
    Steps(150);
    Vector3 v = body_->velocity();
    EXPECT_LT(v.Magnitude(), 0.05f) << v.x << " " << v.y << " " << v.z;
}

TEST_F(PhysicsRaycastVehicleTest, WheelsStopActingWhileTheBodyIsKinematic) {
    Steps(50);
    body_->SetIsKinematic(true);
    Steps(1);
    EXPECT_FALSE(wheels_->IsActive());
    Vector3 held = car_->transform().position();
    Control(4000, 0, 0);
    Steps(20);
    // Compared exactly, since the drive set above must not move a kinematic body at all.
    EXPECT_EQ(car_->transform().position(), held);
    body_->SetIsKinematic(false);
    Steps(50);
    EXPECT_TRUE(wheels_->IsActive());
    // The drive of 4000 was set while the body was kinematic and is still in force. At about 4
    // m/s² for one second it covers roughly 2 m, of which 1 m is asked for.
    EXPECT_GT(car_->transform().position().z, held.z + 1.0f);
}

TEST_F(PhysicsRaycastVehicleTest, WheelRaysIgnoreTriggersAndTheBodysOwnColliders) {
    Trigger("Zone", {0, 0, 0}, {10, 2, 10});
    engine::GameObject* sensor = Make("Sensor", {0, 0.2f, 0}, car_);
    auto* box = sensor->AddComponent<engine::BoxCollider>();
    box->SetSize({3, 0.5f, 5});
    box->SetIsTrigger(true);
    Steps(100);
    // The sensor lies between the wheel mounts and the road, and the zone reaches up to y = 1. A
    // ray that counted either would report a contact above the road, so a height of 0 shows that
    // it passed both.
    EXPECT_NEAR(wheels_->wheelState(0).contactPoint.y, 0.0f, 1e-3f);
}

TEST_F(PhysicsRaycastVehicleTest, AnUnknownWheelIsRefused) {
    engine::LogCapture log;
    // The valid indices are 0 to 3; a larger one gives a log message and no exception.
    wheels_->SetWheelControl(7, 100, 0, 0);
    EXPECT_TRUE(log.Contains("RaycastVehicle: no wheel 7 (it has 4)"));
}

}  // namespace
