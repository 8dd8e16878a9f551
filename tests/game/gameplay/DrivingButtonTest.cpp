/*
 * Checks that the on-screen driving controls set the vehicle's input while held and clear it when
 * let go. The scene test presses each button's relay directly, reads the matching axis, and checks
 * that the relay comes before other press handlers. The second test hides a pressed control
 * instead of releasing it.
 */
#include "game/gameplay/DrivingButton.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "packages/vehicle/VehicleInput.h"
#include "support/GameFixture.h"

namespace {

class DrivingButtonTest : public testing_support::GameFixture {};

TEST_F(DrivingButtonTest, TheSceneButtonsFeedTheVehicleWhileHeld) {
    LoadGamePlay(0);
    // The load returns before the start steps have run; this frame runs them.
    Frames(1);
    auto* input = game::ReferenceManager::Instance()
                      ->GameManager->CurrentVehicle->GetComponent<packages::VehicleInput>();
    ASSERT_NE(input, nullptr);
    struct Case {
        const char* path;
        // A pointer to member, so each row can name its axis before it is applied to the vehicle's
        // input.
        float packages::VehicleInput::*axis;
    } cases[] = {
        {"HUD/VehicleControls/ControlType_Buttons/Left", &packages::VehicleInput::steerLeft},
        {"HUD/VehicleControls/ControlType_Buttons/Right", &packages::VehicleInput::steerRight},
        {"HUD/VehicleControls/Accelerator", &packages::VehicleInput::throttle},
        {"HUD/VehicleControls/Brake", &packages::VehicleInput::brake}};
    for (auto& c : cases) {
        engine::GameObject* hud = engine::GameObject::Find("HUD");
        ASSERT_NE(hud, nullptr);
        // The search starts at the HUD itself, so the four characters "HUD/" are cut off the path.
        engine::GameObject* button = hud->transform().Find(std::string(c.path).substr(4));
        ASSERT_NE(button, nullptr) << c.path;
        auto* relay = button->GetComponent<game::DrivingButton>();
        ASSERT_NE(relay, nullptr) << c.path;
        relay->Press();
        EXPECT_EQ(input->*c.axis, 1.0f) << c.path;
        relay->Release();
        EXPECT_EQ(input->*c.axis, 0.0f) << c.path;
        // The relay must be the object's first pointer handler, or a button takes the press.
        engine::PointerHandler* first = nullptr;
        // Walks the components in their order on the object and stops at the first that handles a
        // press; handlers of other events are passed over.
        for (auto& comp : button->Components())
            if (auto* h = dynamic_cast<engine::PointerHandler*>(comp.get()))
                if (h->HandledPointerEvents() & engine::PointerHandler::kDown) {
                    first = h;
                    break;
                }
        EXPECT_EQ(first, static_cast<engine::PointerHandler*>(relay)) << c.path;
    }
}

TEST_F(DrivingButtonTest, HidingTheControlsMidPressLetsGo) {
    LoadGamePlay(0);
    Frames(1);
    auto* input = game::ReferenceManager::Instance()
                      ->GameManager->CurrentVehicle->GetComponent<packages::VehicleInput>();
    engine::GameObject* go = engine::GameObject::Create("Pedal");
    // Made in code with no field set, the relay drives the throttle.
    auto* relay = go->AddComponent<game::DrivingButton>();
    relay->Press();
    EXPECT_EQ(input->throttle, 1.0f);
    // Release() is not called. Deactivation alone must zero the axis, or the throttle would stay
    // at 1 with no button left to let go.
    go->SetActive(false);
    EXPECT_EQ(input->throttle, 0.0f);
}

}  // namespace
