/*
 * Follows Fade through Alpha, where 1 is opaque and 0 clear, and FadeDir, which is 1 while
 * darkening and -1 while clearing. A fade in and out darkens, waits for its time in real seconds,
 * then turns to clearing. FadeCaller, sitting on the same object, starts that sequence too.
 */
#include "game/presentation/Fade.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "game/presentation/FadeCaller.h"
#include "support/GameFixture.h"

namespace {

class FadeTest : public testing_support::GameFixture {};

TEST_F(FadeTest, SceneStartsBlackAndClears) {
    auto* fade = engine::GameObject::Create("Fade")->AddComponent<game::Fade>();
    EXPECT_EQ(fade->Alpha, 1.0f);
    Seconds(0.5f);
    // At 0.8 per second, half a second leaves 0.6. The next full second would overshoot, so Alpha
    // must stop at exactly 0.
    EXPECT_NEAR(fade->Alpha, 1.0f - 0.8f * 0.5f, 0.02f);
    Seconds(1.0f);
    EXPECT_EQ(fade->Alpha, 0.0f);
}

TEST_F(FadeTest, FadeInAndOutRunsOnRealTimeWhilePaused) {
    auto* go = engine::GameObject::Create("Fade");
    auto* fade = go->AddComponent<game::Fade>();
    auto* caller = go->AddComponent<game::FadeCaller>();
    fade->Alpha = 0;
    fade->FadeSpeed = 2.0f;
    fade->FadeTime = 1.0f;
    engine::Time::SetTimeScale(0);
    caller->TriggerFadeInOut();
    EXPECT_EQ(fade->FadeDir, 1);
    Seconds(0.6f);
    EXPECT_EQ(fade->Alpha, 1.0f);  // 2 per second: opaque after half a second
    Seconds(0.5f);
    EXPECT_EQ(fade->FadeDir, -1);  // the real-time wait ended although time is stopped
    Seconds(0.6f);
    EXPECT_EQ(fade->Alpha, 0.0f);
}

TEST_F(FadeTest, ANewFadeRestartsTheSequence) {
    auto* fade = engine::GameObject::Create("Fade")->AddComponent<game::Fade>();
    fade->TriggerFadeInOut(1.0f);
    Seconds(0.8f);
    fade->TriggerFadeInOut(1.0f);  // the first sequence's clearing step must not come at 1 s
    // Now 1.2 s after the first trigger but only 0.4 s after the second, so still darkening. The
    // next wait reaches 1.5 s after the first and 1.1 s after the second, when the new sequence
    // has turned.
    Seconds(0.4f);
    EXPECT_EQ(fade->FadeDir, 1);
    Seconds(0.7f);
    EXPECT_EQ(fade->FadeDir, -1);
}

}  // namespace
