/*
 * Checks how a camera projects world points to pixels and which camera counts as the main one.
 * Both tests start the engine, build cameras on fresh objects and ask at once, without running a
 * frame.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "support/CoreFixture.h"

namespace {

class RenderCameraTest : public coretest::CoreFixture {};

TEST_F(RenderCameraTest, PointsAheadLandOnTheScreenAndBehindAreNegative) {
    eng();
    engine::GameObject* go = engine::GameObject::Create("Cam");
    // Unrotated, the camera looks along +z, so the origin lies 10 m ahead in the middle of the
    // screen; z of the result is that distance.
    go->transform().SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    engine::Vector3 centre = cam->WorldToScreenPoint({0, 0, 0}, 1280, 720);
    EXPECT_NEAR(centre.x, 640, 0.01f);
    EXPECT_NEAR(centre.y, 360, 0.01f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // Up in the world is up on the screen, right is right.
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}, 1280, 720).y, 360);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}, 1280, 720).x, 640);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}, 1280, 720).z, 0);
    // The top edge of a 60 degree view at 10 m is tan(30) * 10 above the centre.
    engine::Vector3 top = cam->WorldToScreenPoint({0, std::tan(0.5235988f) * 10, 0}, 1280, 720);
    // 0.5235988 is 30 degrees in radians, half the view's height, so the point lands 360 pixels
    // above the centre at 360.
    EXPECT_NEAR(top.y, 720, 0.05f);
}

TEST_F(RenderCameraTest, TheMainCameraIsTheTaggedOneElseTheLowestDepth) {
    eng();
    auto* a = engine::GameObject::Create("A")->AddComponent<engine::Camera>();
    a->depth = 5;
    auto* b = engine::GameObject::Create("B")->AddComponent<engine::Camera>();
    b->depth = 1;
    EXPECT_EQ(engine::Camera::main(), b);
    a->gameObject()->tag = "MainCamera";
    EXPECT_EQ(engine::Camera::main(), a);
    a->SetEnabled(false);
    // Being tagged does not help a disabled camera: the choice falls back to depth.
    EXPECT_EQ(engine::Camera::main(), b);
    b->gameObject()->SetActive(false);
    // With one camera disabled and the other on an inactive object, none is left to choose.
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

}  // namespace
