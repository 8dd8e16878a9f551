/*
 * Tests a warning lamp that blinks by switching its glow child on and off every half second. SetUp
 * finds the lamp and glow inside a placed hurdle, and SwitchesOver counts changes of the glow's
 * active state while the level runs. The tests cover pausing, disabling, restarting and a child
 * index that does not exist.
 */
#include "game/vehicle/MeshBlink.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "support/VehicleSystemsFixture.h"

namespace {

using engine::GameObject;

// The warning lamp on the hurdle template, beside a driven Career level.
class MeshBlinkTest : public testing_support::VehicleSystemsFixture {
protected:
    void SetUp() override {
        VehicleSystemsFixture::SetUp();
        StartDriving();
        hurdle = Place("furniture/Hurdle", Yard(-60, 0));
        lamp = hurdle->transform().Find("WarningLamp");
        blink = lamp->GetComponent<game::MeshBlink>();
        glow = lamp->transform().Find("Glow");
    }
    // How often the glow switched over `seconds` of frames.
    int SwitchesOver(float seconds) {
        int switches = 0;
        bool last = glow->activeSelf();
        for (float t = 0; t < seconds; t += 0.02f) {
            Steps(1);
            if (glow->activeSelf() != last) ++switches;
            last = glow->activeSelf();
        }
        return switches;
    }
    GameObject *hurdle = nullptr, *lamp = nullptr, *glow = nullptr;
    game::MeshBlink* blink = nullptr;
};

TEST_F(MeshBlinkTest, TheLampBlinksEveryHalfSecondAndGoesOnWhilePaused) {
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->BlinkerMesh.Get(), glow);
    EXPECT_TRUE(blink->IsBlinking());
    EXPECT_FALSE(glow->activeSelf());  // it starts dark
    // Switches at 0.5, 1.0, 1.5 and 2.0 s make four. The 0.1 s left over counts towards the next
    // one, so the following 2.0 s hold four more.
    EXPECT_EQ(SwitchesOver(2.1f), 4);
    engine::Time::SetTimeScale(0);
    EXPECT_EQ(SwitchesOver(2.0f), 4);
    engine::Time::SetTimeScale(1);
}

TEST_F(MeshBlinkTest, SwitchedOffItStopsDarkAndTriggerStartsItAgain) {
    // Past the first switch at 0.5 s the glow is lit, so the darkness after disabling is a real
    // change.
    StepSeconds(0.6f);
    ASSERT_TRUE(glow->activeSelf());
    blink->SetEnabled(false);
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FALSE(blink->IsBlinking());
    EXPECT_EQ(SwitchesOver(1.5f), 0);
    blink->TriggerHitBlink();
    EXPECT_TRUE(blink->IsBlinking());
    EXPECT_EQ(SwitchesOver(1.1f), 2);
}

TEST_F(MeshBlinkTest, AMissingChildIsReported) {
    lamp->SetActive(false);
    // Changed while the lamp is inactive, because the child is looked up when the lamp is switched
    // on.
    blink->MeshIndex = 3;
    engine::LogCapture log;
    lamp->SetActive(true);
    EXPECT_TRUE(log.Contains("has no child 3 to blink"));
    EXPECT_FALSE(blink->IsBlinking());
}

}  // namespace
