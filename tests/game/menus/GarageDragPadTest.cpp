/*
 * Simulates pointer drags over a full-canvas pad and checks the yaw of the orbit camera assigned
 * to it. A drag to the right must raise the yaw, and the same distance must leave it unchanged
 * once the camera stops taking input.
 */
#include "game/menus/GarageDragPad.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "packages/cameras/OrbitCamera.h"
#include "support/UiFixture.h"

namespace {

class UIGarageDragPadTest : public uitest::UiFixture {};

// Dragging the garage's backdrop swings the camera round the vehicle, but
// only while the camera takes input (the garage is shown).
TEST_F(UIGarageDragPadTest, ADragTurnsTheGarageCamera) {
    engine::GameObject* canvas = MakeCanvas("Canvas");
    engine::GameObject* target = engine::GameObject::Create("Target");
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->transform().SetPosition({0, 2, -10});
    auto* orbit = cam->AddComponent<packages::OrbitCamera>();
    orbit->target = target;
    auto* pad = MakeBox("Pad", canvas, {0, 0}, {1280, 720})->AddComponent<game::GarageDragPad>();
    pad->orbit = orbit;
    // One frame runs before the yaw is read, so the starting value is the one the camera has
    // settled on for its target.
    Frame();
    float yaw = orbit->yaw();
    Down({400, 300});
    Move({500, 300});
    Move({600, 300});
    Up({600, 300});
    EXPECT_GT(orbit->yaw(), yaw + 10) << "dragging right swings the camera round";

    orbit->takeInput = false;
    yaw = orbit->yaw();
    Down({400, 300});
    Move({600, 300});
    Up({600, 300});
    EXPECT_FLOAT_EQ(orbit->yaw(), yaw);
}

}  // namespace
