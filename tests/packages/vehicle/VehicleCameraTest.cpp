/*
 * Steps the engine with a VehicleCamera on a target and compares the camera's pose with its
 * distance, height and offset settings. SetUp gives the camera a target but runs no frame. The
 * first frame puts the camera straight into place and later ones ease it after the target, so the
 * easing test runs one frame before it moves the target. ChangeCamera() switches to the driver's
 * view and back and reports through the static onModeChanged.
 */
#include "packages/vehicle/VehicleCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "packages/vehicle/VehicleTestSupport.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class VehicleCameraTest : public vehicle_test::VehicleFixture {
protected:
    void SetUp() override {
        target_ = Make("Target", {0, 0, 0});
        cam_ = Make("Camera", {50, 50, 50})->AddComponent<packages::VehicleCamera>();
        cam_->SetTarget(target_);
    }
    // The callback is static and may hold a reference to a test's local vector, so it must not
    // outlast the test.
    ~VehicleCameraTest() override { packages::VehicleCamera::onModeChanged = nullptr; }
    float FlatDistance() {
        Vector3 d = cam_->transform().position() - target_->transform().position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    engine::GameObject* target_ = nullptr;
    packages::VehicleCamera* cam_ = nullptr;
};

TEST_F(VehicleCameraTest, SitsBehindAndAboveItsTargetLookingAtIt) {
    eng().Frame(1.0f / 60);
    Vector3 p = cam_->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.z, -cam_->distance, 1e-4f);
    EXPECT_NEAR(p.y, cam_->height, 1e-4f);
    Vector3 look = cam_->transform().forward();
    Vector3 want = (Vector3(0, cam_->lookHeight, 0) - p).Normalized();
    EXPECT_NEAR(Vector3::Dot(look, want), 1.0f, 1e-4f);
}

TEST_F(VehicleCameraTest, EasesRoundAndUpAfterATurnAndAClimb) {
    eng().Frame(1.0f / 60);
    // With the target now facing +x, the camera has to travel from behind it on -z to behind it on
    // -x, and climb 4 m.
    target_->transform().SetPositionAndRotation({0, 4, 0}, Quaternion::Euler(0, 90, 0));
    eng().Frame(1.0f / 60);
    // One frame later it has only started to follow...
    EXPECT_LT(cam_->transform().position().y, 4 + cam_->height - 0.5f);
    EXPECT_LT(cam_->transform().position().x, -0.0f + 1.0f);
    EXPECT_NEAR(FlatDistance(), cam_->distance, 1e-3f);  // the distance holds all along
    eng().RunFor(5.0f, 1.0f / 60);
    // ...and a few seconds later it is behind the new heading (facing +x).
    Vector3 p = cam_->transform().position();
    EXPECT_NEAR(p.x, -cam_->distance, 0.05f);
    EXPECT_NEAR(p.z, 0, 0.1f);
    EXPECT_NEAR(p.y, 4 + cam_->height, 0.01f);
}

TEST_F(VehicleCameraTest, TheModeSwitchGoesToTheCabAndReportsIt) {
    std::vector<bool> reported;
    packages::VehicleCamera::onModeChanged = [&](bool driver) { reported.push_back(driver); };
    target_->transform().SetRotation(Quaternion::Euler(0, 30, 0));
    cam_->ChangeCamera();
    eng().Frame(1.0f / 60);
    EXPECT_TRUE(cam_->driverView);
    // The offset is in the target's own axes, so the 30 degree heading turns it too.
    Vector3 cab = target_->transform().TransformPoint(cam_->driverViewOffset);
    EXPECT_LT(Vector3::Distance(cam_->transform().position(), cab), 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(cam_->transform().rotation(), target_->transform().rotation()), 0,
                0.05f);
    cam_->ChangeCamera();
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

TEST_F(VehicleCameraTest, OrbitingTurnsTheChaseViewAroundTheTarget) {
    cam_->Orbit(180);
    // Setting the target again keeps the orbit angle: half a turn puts the camera at +distance
    // instead of -distance.
    cam_->SetTarget(target_);
    eng().Frame(1.0f / 60);
    EXPECT_NEAR(cam_->transform().position().z, cam_->distance, 1e-3f);  // in front now
}

TEST_F(VehicleCameraTest, WithoutATargetItStaysWhereItIs) {
    cam_->SetTarget(nullptr);
    eng().Frame(1.0f / 60);
    EXPECT_EQ(cam_->transform().position(), Vector3(50, 50, 50));
}

}  // namespace
