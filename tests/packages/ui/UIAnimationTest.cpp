/*
 * Plays UIAnimation panels through activation, pausing and disabling, and checks scale, alpha and
 * position at the start and at rest. MakePanel hands back a panel that is still inactive; a test
 * starts the animation by activating it and then steps frames with Seconds(). Activating the
 * object or re-enabling the component starts the animation over from its first pose.
 */
#include "packages/ui/UIAnimation.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

namespace {

using packages::UIAnimation;
using packages::UIAppear;

class UIAnimationTest : public uitest::UiFixture {
protected:
    UIAnimation* MakePanel(UIAppear how) {
        engine::GameObject* canvas = MakeCanvas("Canvas");
        engine::GameObject* panel = MakeBox("Panel", canvas, {0, 50}, {400, 300});
        // Must come before the component is added, so that the animation kind and duration are in
        // place when the panel is first activated.
        panel->SetActive(false);
        panel->AddComponent<engine::CanvasGroup>();
        auto* a = panel->AddComponent<UIAnimation>();
        a->animation = how;
        a->duration = 0.3f;
        return a;
    }
    void Seconds(float s) {
        // The small margin keeps rounding in t from adding a frame: 0.1 s gives 6 frames, not 7.
        for (float t = 0; t < s - 1e-4f; t += 1.0f / 60.0f) Frame();
    }
};

TEST_F(UIAnimationTest, APopGrowsToFullSizeAndReplaysOnEveryActivation) {
    UIAnimation* a = MakePanel(UIAppear::Pop);
    engine::GameObject* panel = a->gameObject();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        panel->SetActive(true);
        EXPECT_TRUE(a->isPlaying());
        EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.6f);
        EXPECT_FLOAT_EQ(panel->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
        Seconds(0.1f);
        EXPECT_GT(panel->transform().localScale().x, 0.6f);
        // 0.1 + 0.3 s is past the 0.3 s duration, so it has come to rest.
        Seconds(0.3f);
        EXPECT_FALSE(a->isPlaying());
        EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(panel->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
        panel->SetActive(false);
    }
}

TEST_F(UIAnimationTest, ItRunsOnRealTimeSoPanelsAnimateWhilePaused) {
    UIAnimation* a = MakePanel(UIAppear::SlideUp);
    engine::Time::SetTimeScale(0);
    a->gameObject()->SetActive(true);
    auto* rt = a->GetComponent<engine::RectTransform>();
    // Starts slideDistance below its resting height of 50.
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 50 - a->slideDistance);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 50.0f);
    EXPECT_FLOAT_EQ(a->progress(), 1.0f);
}

TEST_F(UIAnimationTest, SwitchingItOffMidwayLeavesThePanelAtRest) {
    UIAnimation* a = MakePanel(UIAppear::Pop);
    a->gameObject()->SetActive(true);
    Seconds(0.05f);
    a->SetEnabled(false);
    EXPECT_FLOAT_EQ(a->gameObject()->transform().localScale().x, 1.0f);
    a->SetEnabled(true);  // re-enabling the component restarts it too
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->gameObject()->transform().localScale().x, 0.6f);
}

}  // namespace
