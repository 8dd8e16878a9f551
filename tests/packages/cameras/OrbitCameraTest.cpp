/*
 * Runs an orbiting camera through whole engine frames and checks where it ends up relative to its
 * target. The fixture puts both objects in a fresh engine with easy numbers: a distance of 5 and
 * half a degree per unit of drag. The tests hand over drags or zooms, run a frame so that the
 * component applies them, then read its angles or the camera's transform.
 */
#include "packages/cameras/OrbitCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "support/TempDir.h"

using engine::GameObject;
using engine::Vector3;
using packages::OrbitCamera;

namespace {

class OrbitCameraTest : public ::testing::Test {
protected:
    OrbitCameraTest() : eng_({dir_.path(), dir_.path() / "data"}) {
        target_ = GameObject::Create("Bus");
        target_->transform().SetPosition({10, 0, 0});
        cam_ = GameObject::Create("Camera");
        orbit_ = cam_->AddComponent<OrbitCamera>();
        orbit_->target = target_;
        orbit_->distance = 5;
        orbit_->xSpeed = 0.5f;
        orbit_->ySpeed = 0.5f;
    }
    Vector3 Offset() const {
        return cam_->transform().position() - target_->transform().position();
    }

    // Declared before the engine because the engine is built from its path; members are destroyed
    // in reverse, so the directory also outlives the engine.
    testing_support::TempDir dir_;
    engine::Engine eng_;
    GameObject* target_;
    GameObject* cam_;
    OrbitCamera* orbit_;
};

TEST_F(OrbitCameraTest, StaysAtItsDistanceBehindTheTargetLookingAtIt) {
    eng_.RunFrames(1, 0.02f);
    EXPECT_LT(Vector3::Distance(Offset(), {0, 0, -5}), 1e-4f);
    EXPECT_GT(cam_->transform().forward().z, 0.999f);
    target_->transform().SetPosition({0, 0, 20});
    eng_.RunFrames(1, 0.02f);
    EXPECT_LT(Vector3::Distance(Offset(), {0, 0, -5}), 1e-4f);
}

TEST_F(OrbitCameraTest, DragsTurnItRoundAndUpWithinTheLimits) {
    eng_.RunFrames(1, 0.02f);
    orbit_->OnDrag(180, 0);  // 90 degrees of yaw
    eng_.RunFrames(1, 0.02f);
    EXPECT_NEAR(orbit_->yaw(), 90.0f, 1e-4f);
    // At yaw 90 the camera faces +x, so 5 behind the target is -5 on x.
    EXPECT_LT(Vector3::Distance(Offset(), {-5, 0, 0}), 1e-3f);
    // Input is used once.
    eng_.RunFrames(1, 0.02f);
    EXPECT_NEAR(orbit_->yaw(), 90.0f, 1e-4f);

    orbit_->Feed({0, 60, 0});  // 30 degrees up
    eng_.RunFrames(1, 0.02f);
    EXPECT_NEAR(orbit_->pitch(), 30.0f, 1e-4f);
    // 5 * sin(30) = 2.5 above the target.
    EXPECT_NEAR(Offset().y, 2.5f, 1e-3f);
    Vector3 toTarget =
        (target_->transform().position() - cam_->transform().position()).Normalized();
    EXPECT_GT(Vector3::Dot(cam_->transform().forward(), toTarget), 0.9999f);

    // At 0.5 degrees a unit this asks for 500 degrees, and the next drag for 2500 the other way,
    // so each must end on a limit.
    orbit_->OnDrag(0, 1000);
    eng_.RunFrames(1, 0.02f);
    EXPECT_FLOAT_EQ(orbit_->pitch(), orbit_->yMaxLimit);
    orbit_->OnDrag(0, -5000);
    eng_.RunFrames(1, 0.02f);
    EXPECT_FLOAT_EQ(orbit_->pitch(), orbit_->yMinLimit);
}

TEST_F(OrbitCameraTest, ZoomIsClampedAndInputIsIgnoredWhenNotTaken) {
    // A positive zoom moves closer: 5 - 2 = 3.
    orbit_->Zoom(2);
    eng_.RunFrames(1, 0.02f);
    EXPECT_FLOAT_EQ(orbit_->distance, 3.0f);
    orbit_->Zoom(100);
    eng_.RunFrames(1, 0.02f);
    EXPECT_FLOAT_EQ(orbit_->distance, orbit_->distanceMin);

    orbit_->takeInput = false;
    orbit_->OnDrag(100, 100);
    // This frame must throw the drag away, not keep it for when input is taken again.
    eng_.RunFrames(1, 0.02f);
    orbit_->takeInput = true;
    eng_.RunFrames(1, 0.02f);
    EXPECT_FLOAT_EQ(orbit_->yaw(), 0.0f);
    EXPECT_FLOAT_EQ(orbit_->pitch(), 0.0f);
}

TEST_F(OrbitCameraTest, DampingEasesOnRealTimeEvenWhenPaused) {
    orbit_->damping = 5;
    eng_.RunFrames(1, 0.02f);
    // With scaled time stopped, any turn from here on has to come from real time.
    engine::Time::SetTimeScale(0);
    orbit_->OnDrag(180, 0);
    eng_.RunFrames(1, 0.02f);
    float yaw1 = cam_->transform().eulerAngles().y;
    EXPECT_GT(yaw1, 1.0f);
    EXPECT_LT(yaw1, 89.0f);
    eng_.RunFrames(200, 0.02f);
    EXPECT_NEAR(cam_->transform().eulerAngles().y, 90.0f, 0.01f);
}

TEST_F(OrbitCameraTest, StartsFromWhereTheCameraAlreadyLooks) {
    GameObject* cam2 = GameObject::Create("Camera2");
    // The yaw of -45 is read back below as 315, the same heading.
    cam2->transform().SetRotation(engine::Quaternion::Euler(20, -45, 0));
    auto* o2 = cam2->AddComponent<OrbitCamera>();
    o2->target = target_;
    eng_.RunFrames(1, 0.02f);
    EXPECT_NEAR(o2->pitch(), 20.0f, 1e-3f);
    EXPECT_NEAR(o2->yaw(), 315.0f, 1e-3f);
}

}  // namespace
