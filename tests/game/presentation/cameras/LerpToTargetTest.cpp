/*
 * Takes a blend towards a target through three outcomes: refused without a target, run to its end,
 * and stopped on the way. The listeners append to one shared string, so the log shows the order of
 * the events as well as their number.
 */
#include "game/presentation/cameras/LerpToTarget.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "support/GameFixture.h"

namespace {

class LerpToTargetTest : public testing_support::GameFixture {};

TEST_F(LerpToTargetTest, BlendsWithEventsAndDoesNothingWithoutATarget) {
    auto* go = engine::GameObject::Create("Cam");
    auto* lerp = go->AddComponent<game::LerpToTarget>();
    lerp->timeToLerp = 0.5f;
    auto log = std::make_shared<std::string>();
    lerp->OnLerpStart.AddListener([log] { *log += "start "; });
    lerp->OnLerpComplete.AddListener([log] { *log += "complete "; });
    lerp->OnLerpCancel.AddListener([log] { *log += "cancel "; });
    Frames(1);

    lerp->TriggerLerp();  // no target
    EXPECT_FALSE(lerp->AllowLerp());
    EXPECT_EQ(*log, "");

    auto* spot = engine::GameObject::Create("Spot");
    spot->transform().SetPosition({0, 0, 8});
    lerp->TriggerLerpTo(spot);
    // 0.6 s outlasts the 0.5 s blend, so the camera must have arrived at z 8.
    eng().RunFor(0.6f, 0.05f);
    EXPECT_NEAR(go->transform().position().z, 8, 1e-4);
    EXPECT_EQ(*log, "start complete ");

    spot->transform().SetPosition({0, 0, 0});
    // Without an argument the blend goes to Spot again, the target of the call before.
    lerp->TriggerLerp();
    eng().RunFor(0.2f, 0.05f);
    lerp->StopLerp();
    float stoppedAt = go->transform().position().z;
    // 0.2 s + 0.5 s would have finished the blend, so an unchanged z shows that it really stopped.
    eng().RunFor(0.5f, 0.05f);
    EXPECT_EQ(go->transform().position().z, stoppedAt);
    EXPECT_EQ(*log, "start complete start cancel ");
}

}  // namespace
