/*
 * Seats a driver figure on the stop scene's vehicle, gives it goals for one hand, one foot and the
 * head, and checks what the IK component passes on to the animator. One test runs three phases on
 * the same figure: standing still, reversing, and IK switched off. Each phase changes a field and
 * then steps a frame before reading the animator's goals, so the order of change, step and check
 * matters.
 */
#include "game/passengers/GenericIks.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleInput.h"
#include "support/StopSceneFixture.h"

namespace {

using engine::Animator;
using engine::GameObject;
using engine::Vector3;

// A driver figure pinned to the vehicle's controls.
class GenericIksTest : public testing_support::StopSceneFixture {
protected:
    // Goals are children of the vehicle, so the position given is in the vehicle's frame, while
    // the test compares world positions.
    GameObject* Goal(const char* name, Vector3 at) {
        GameObject* g = GameObject::Create(name, vehicle());
        g->transform().SetLocalPosition(at);
        return g;
    }
};

TEST_F(GenericIksTest, HandsAndFeetFollowTheirGoalsAndTheHeadLooksBackWhileReversing) {
    LoadStopScene(0, kNoPassengers, 0);
    GameObject* holder = GameObject::Create("Driver", vehicle());
    // Kept off until the model, animator and goals are in place, so the component first wakes up
    // fully wired. The test never assigns its animator or vehicle controller; the checks after the
    // first step show that it found both.
    holder->SetActive(false);
    GameObject* model =
        engine::Instantiate(eng().templates().Get("passengers/bodies/Commuter"), holder);
    auto* animator = model->AddComponent<Animator>();
    animator->SetController(engine::AnimatorController::Load("Passenger"));
    auto* iks = holder->AddComponent<game::GenericIks>();
    iks->leftHandIK = Goal("Wheel", {-0.3f, 1.4f, 5.0f});
    iks->rightFootIK = Goal("Pedal", {0.2f, 0.5f, 5.3f});
    iks->HEAD_IK = Goal("Ahead", {0, 2, 30});
    iks->HEAD_IKReverse = Goal("Behind", {0, 2, -30});
    iks->positionWeight = 0.8f;
    holder->SetActive(true);
    Step();
    ASSERT_EQ(iks->animator.Get(), animator);
    ASSERT_NE(iks->CurrentBusController.Get(), nullptr);

    const auto& hand = animator->ikGoal(Animator::IKGoal::LeftHand);
    EXPECT_EQ(hand.position, iks->leftHandIK->transform().position());
    EXPECT_FLOAT_EQ(hand.positionWeight, 0.8f);
    EXPECT_FLOAT_EQ(hand.rotationWeight, 1.0f);
    EXPECT_EQ(animator->ikGoal(Animator::IKGoal::RightFoot).position,
              iks->rightFootIK->transform().position());
    EXPECT_FLOAT_EQ(animator->ikGoal(Animator::IKGoal::RightHand).positionWeight, 0);  // no goal
    EXPECT_FLOAT_EQ(animator->lookAtWeight(), 1.0f);
    EXPECT_EQ(animator->lookAtPosition(), iks->HEAD_IK->transform().position());

    // Reversing: the driver's own input is off so the throttle stays where it is put.
    vehicle()->GetComponent<packages::VehicleInput>()->SetEnabled(false);
    iks->CurrentBusController->throttleInput = -0.5f;
    Step();
    EXPECT_EQ(animator->lookAtPosition(), iks->HEAD_IKReverse->transform().position());

    // The look-at weight was 1 and the hand weight 0.8 in the first phase, so zeros here show that
    // switching off lets go of the pose.
    iks->ikActive = false;
    Step();
    EXPECT_FLOAT_EQ(animator->lookAtWeight(), 0);
    EXPECT_FLOAT_EQ(animator->ikGoal(Animator::IKGoal::LeftHand).positionWeight, 0);
}

}  // namespace
