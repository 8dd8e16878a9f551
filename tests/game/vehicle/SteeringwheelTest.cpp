#include "game/vehicle/Steeringwheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/vehicle/EngineStarter.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleInput.h"
#include "support/GameFixture.h"
#include "support/UiFixture.h"

namespace {

using engine::Vector2;

// A 250 px wheel in the middle of a 1280 x 720 screen (centre 640, 360),
// steering a bare input component.
class SteeringwheelTest : public uitest::UiFixture {
protected:
    void Build() {
        engine::GameObject* canvas = MakeCanvas("HUD");
        picture = MakeBox("Wheel", canvas, {0, 0}, {250, 250});
        wheel = picture->AddComponent<game::Steeringwheel>();
        input = engine::GameObject::Create("Bus")->AddComponent<packages::VehicleInput>();
        wheel->CurrentBusInput = input;  // no orchestrator here
        Frame();
        center = CenterOf(*picture);
    }
    // A point `r` pixels from the centre at `degrees` clockwise from straight up.
    Vector2 At(float degrees, float r = 100) const {
        float a = degrees * 3.14159265f / 180.0f;
        return center + Vector2(r * std::sin(a), r * std::cos(a));
    }
    static engine::PointerEventData Pointer(Vector2 p) {
        engine::PointerEventData e;
        e.position = p;
        return e;
    }
    void Run(float seconds, float dt) {
        for (float done = 0; done < seconds - 1e-4f; done += dt)
            engine::FrameDriver(eng()).Frame(dt);
    }
    float ScreenRotation() const { return picture->transform().localEulerAngles().z; }

    engine::GameObject* picture = nullptr;
    game::Steeringwheel* wheel = nullptr;
    packages::VehicleInput* input = nullptr;
    Vector2 center;
};

TEST_F(SteeringwheelTest, ItsCentreIsTheMiddleOfThePicture) {
    Build();
    EXPECT_EQ(center, Vector2(640, 360));
    wheel->PressEvent(Pointer(At(0)));
    EXPECT_TRUE(wheel->wheelBeingHeld);
    EXPECT_EQ(wheel->centerPoint, Vector2(640, 360));
    EXPECT_NEAR(wheel->wheelPrevAngle, 0, 1e-3);
}

TEST_F(SteeringwheelTest, DraggingRoundTheCentreTurnsIt) {
    struct Case {
        const char* what;
        float from, to;  // pointer angles, clockwise from up
        float angle;     // the wheel afterwards
    } cases[] = {
        {"right side, clockwise", 0, 90, 90},
        {"right side, back", 90, 30, -60},
        {"left side, anticlockwise", 0, -90, -90},
        {"left side, clockwise", -150, -30, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        wheel->PressEvent(Pointer(At(c.from)));
        // In small steps, as a finger moves.
        const int steps = 30;
        for (int k = 1; k <= steps; ++k) {
            float a = c.from + (c.to - c.from) * static_cast<float>(k) / steps;
            wheel->DragEvent(Pointer(At(a)));
        }
        EXPECT_NEAR(wheel->GetAngle(), c.angle, 0.05f);
        EXPECT_NEAR(wheel->GetClampedValue(), c.angle / 200.0f, 1e-3f);
    }
}

TEST_F(SteeringwheelTest, ItStopsAtTheMaximumAngle) {
    Build();
    wheel->PressEvent(Pointer(At(1)));
    // Two turns each way in 4 degree steps. A step across the vertical through
    // the centre is only roughly counted (the angle is measured either side),
    // so each run ends a few steps past its last crossing.
    for (int k = 5; k <= 701; k += 4) wheel->DragEvent(Pointer(At(static_cast<float>(k))));
    EXPECT_FLOAT_EQ(wheel->GetAngle(), 200);
    for (int k = 697; k >= -703; k -= 4) wheel->DragEvent(Pointer(At(static_cast<float>(k))));
    EXPECT_FLOAT_EQ(wheel->GetAngle(), -200);
}

TEST_F(SteeringwheelTest, NearTheCentreThePointerDoesNotTurnIt) {
    Build();
    wheel->PressEvent(Pointer(At(0)));
    wheel->DragEvent(Pointer(At(40)));
    ASSERT_NEAR(wheel->GetAngle(), 40, 1e-3);
    for (float r : {19.0f, 20.0f, 5.0f}) {
        SCOPED_TRACE(r);
        wheel->DragEvent(Pointer(At(120, r)));
        EXPECT_NEAR(wheel->GetAngle(), 40, 1e-3);
    }
    // Coming out of the dead zone turns it from where the pointer was last.
    wheel->DragEvent(Pointer(At(130)));
    EXPECT_NEAR(wheel->GetAngle(), 50, 1e-3);
}

TEST_F(SteeringwheelTest, ReleasedAtAHundredDegreesItIsBackInHalfASecond) {
    Build();
    wheel->PressEvent(Pointer(At(0)));
    for (int k = 5; k <= 100; k += 5) wheel->DragEvent(Pointer(At(static_cast<float>(k))));
    Run(0.1f, 0.1f);  // held: it stays and steers
    EXPECT_NEAR(wheel->GetAngle(), 100, 1e-3);
    EXPECT_NEAR(input->steeringWheelInput, 0.5f, 1e-5);
    EXPECT_NEAR(std::fmod(ScreenRotation() + 360.0f, 360.0f), 260, 1e-2);  // clockwise

    wheel->ReleaseEvent(Pointer(At(100)));
    EXPECT_FALSE(wheel->wheelBeingHeld);
    EXPECT_NEAR(wheel->GetAngle(), 100, 1e-3);  // the release itself did not turn it
    Run(0.4f, 0.1f);
    EXPECT_NEAR(wheel->GetAngle(), 20, 1e-3);
    Run(0.1f, 0.1f);
    EXPECT_EQ(wheel->GetAngle(), 0.0f);  // lands on exactly 0
    EXPECT_EQ(input->steeringWheelInput, 0.0f);
    Run(0.1f, 0.1f);
    EXPECT_EQ(wheel->GetAngle(), 0.0f);
}

TEST_F(SteeringwheelTest, ALeftTurnReturnsToo) {
    Build();
    wheel->PressEvent(Pointer(At(0)));
    for (int k = -5; k >= -50; k -= 5) wheel->DragEvent(Pointer(At(static_cast<float>(k))));
    wheel->ReleaseEvent(Pointer(At(-50)));
    Run(0.1f, 0.1f);
    EXPECT_NEAR(wheel->GetAngle(), -30, 1e-3);
    EXPECT_NEAR(input->steeringWheelInput, -0.15f, 1e-5);
    Run(0.2f, 0.1f);
    EXPECT_EQ(wheel->GetAngle(), 0.0f);
}

// Through the interface's pointer events, as a finger does it.
TEST_F(SteeringwheelTest, AFingerOnThePictureTurnsItAndLetsGo) {
    Build();
    EXPECT_NE(picture->GetComponent<engine::EventTrigger>(), nullptr);
    Down(At(0), 0);
    EXPECT_TRUE(wheel->wheelBeingHeld);
    for (int k = 10; k <= 60; k += 10) Move(At(static_cast<float>(k)), 0);
    EXPECT_NEAR(wheel->GetAngle(), 60, 1e-2);
    Up(At(60), 0);
    EXPECT_FALSE(wheel->wheelBeingHeld);
    EXPECT_LT(wheel->GetAngle(), 60.0f);  // returning
}

TEST_F(SteeringwheelTest, HidingItMidTurnLetsGo) {
    Build();
    wheel->PressEvent(Pointer(At(0)));
    wheel->DragEvent(Pointer(At(80)));
    picture->SetActive(false);
    EXPECT_FALSE(wheel->wheelBeingHeld);
    picture->SetActive(true);
    Run(0.5f, 0.1f);
    EXPECT_EQ(wheel->GetAngle(), 0.0f);
}

}  // namespace

// ---- the HUD's wheel in the gameplay scene ------------------------------------

namespace {

class SteeringwheelSceneTest : public testing_support::GameFixture {
protected:
    void Step() { engine::FrameDriver(eng()).Frame(1.0f / 60.0f); }
};

TEST_F(SteeringwheelSceneTest, TheHudWheelSteersTheBusUntilTheButtonsAreChosen) {
    engine::Screen::Reset();
    engine::Prefs::SetInt("ControlIdPrefs", 1);  // the wheel scheme was chosen before
    LoadGamePlay(0);
    auto* refs = game::ReferenceManager::Instance();
    for (int k = 0; k < 60; ++k) Step();
    refs->UIController->ObjectivePanelOkPressed();
    refs->EngineStarter->OnEngineStart();
    Step();

    engine::GameObject* picture = engine::GameObject::Find("HUD/VehicleControls/ControlType_Wheel");
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->activeInHierarchy());
    auto* wheel = picture->GetComponent<game::Steeringwheel>();
    ASSERT_NE(wheel, nullptr);
    auto* controller =
        refs->GameManager->CurrentVehicle->GetComponent<packages::VehicleController>();
    // The wheel turns about its middle, which is where the layout puts it.
    Vector2 center = picture->GetComponent<engine::RectTransform>()->ScreenRect().center();
    const float scale = 1.0f;  // the 1280 x 720 test screen is the reference size
    EXPECT_NEAR(center.x, (36 + 125) * scale, 0.5f);
    EXPECT_NEAR(center.y, (30 + 125) * scale, 0.5f);

    auto& in = eng().Subsystem<engine::InputSystem>();
    in.QueuePointerDown(0, center + Vector2(0, 100));
    Step();
    for (int k = 1; k <= 9; ++k) {
        float a = static_cast<float>(k) * 10.0f * 3.14159265f / 180.0f;
        in.QueuePointerMove(0, center + Vector2(100 * std::sin(a), 100 * std::cos(a)));
        Step();
    }
    EXPECT_NEAR(wheel->GetAngle(), 90, 0.1f);
    for (int k = 0; k < 3; ++k) Step();
    EXPECT_NEAR(controller->steerInput, 0.45f, 1e-3f);

    // The buttons: the next physics step steers from them (none held: straight).
    refs->UIController->SetcontrolToRightLeftButtons();
    eng().Frame(0.021f);
    EXPECT_NEAR(wheel->GetAngle(), 90, 0.1f);  // hidden mid-turn, it still shows the turn
    EXPECT_FLOAT_EQ(controller->steerInput, 0.0f);
}

}  // namespace
