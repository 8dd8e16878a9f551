/*
 * Times one run of MovetoTargetGeneric: a wait, a linear blend of position and rotation to the
 * target, then rest. The mover is configured while off because the wait counts from enabling.
 */
#include "game/presentation/behaviours/MovetoTargetGeneric.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "support/GameFixture.h"

namespace {

class MovetoTargetGenericTest : public testing_support::GameFixture {};

TEST_F(MovetoTargetGenericTest, WaitsThenBlendsLinearlyAndStops) {
    auto* target = engine::GameObject::Create("Target");
    target->transform().SetPositionAndRotation({10, 0, 0}, engine::Quaternion::Euler(0, 90, 0));
    auto* go = engine::GameObject::Create("Mover");
    go->SetActive(false);
    auto* m = go->AddComponent<game::MovetoTargetGeneric>();
    m->target = target;
    m->initialWait = 0.5f;
    m->timeToLerp = 1.0f;
    m->AdoptRotation = true;
    go->SetActive(true);
    const float step = 0.05f;
    eng().RunFor(0.5f, step);
    EXPECT_NEAR(go->transform().position().x, 0, 1e-4);
    eng().RunFor(0.5f, step);
    // Halfway through the one-second blend. The tolerance covers one 0.05 s step, which moves the
    // object 0.5 units.
    EXPECT_NEAR(go->transform().position().x, 5, 0.6);
    // Brings the total to 1.6 s, past the 1.5 s that wait and blend take together.
    eng().RunFor(0.6f, step);
    EXPECT_NEAR(go->transform().position().x, 10, 1e-3);
    EXPECT_NEAR(
        engine::Quaternion::Angle(go->transform().rotation(), target->transform().rotation()), 0,
        0.1);
    EXPECT_FALSE(m->AllowLerp());
    // Moving the target now shows that a finished blend no longer follows it.
    target->transform().SetPosition({20, 0, 0});
    eng().RunFor(0.5f, step);
    EXPECT_NEAR(go->transform().position().x, 10, 1e-3);  // finished blends stay put
}

}  // namespace
