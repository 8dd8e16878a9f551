/*
 * Runs tweens in a real engine with fixed frame lengths and checks the values that they hand to
 * their callback. Most tests make a tween that appends to one shared list, run a number of frames,
 * and compare the list with values worked out from frame length over duration. A tween moves only
 * while frames run, so its options can still be chained on after it is made.
 */
#include "packages/tween/Tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "packages/tween/TweenSystem.h"
#include "support/TempDir.h"

using packages::Ease;
using packages::Tween;
using packages::TweenLoop;
using packages::TweenTime;

namespace {

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : eng_({dir_.path(), dir_.path() / "data"}) {}
    // Members are built in the order declared, and the engine takes its paths from this directory,
    // so it must stay above `eng_`. It is also removed after the engine has gone.
    testing_support::TempDir dir_;
    engine::Engine eng_;
    std::vector<float> seen_;
    std::function<void(float)> Record() {
        return [this](float v) { seen_.push_back(v); };
    }
};

TEST_F(TweenTest, ReachesTheEndValueExactlyAndCallsBackEveryUpdate) {
    bool done = false;
    Tween t = Tween::Value(0.25f, 0.0f, 0.5f, Record()).SetOnce().OnComplete([&] { done = true; });
    EXPECT_TRUE(t.IsRunning());
    eng_.RunFrames(8, 0.1f);
    // Half a second at 0.1 s a frame gives five calls; the other three of the eight frames must
    // add none.
    ASSERT_EQ(seen_.size(), 5u);
    const float want[] = {0.2f, 0.15f, 0.1f, 0.05f};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(seen_[k], want[k], 1e-6f);
    // Compared exactly, unlike the steps before it: the last call must give the end value itself,
    // without rounding left over.
    EXPECT_EQ(seen_.back(), 0.0f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsRunning());
}

TEST_F(TweenTest, StartsInTheFrameAfterTheOneThatMadeIt) {
    // These 0.3 s are longer than the tween, so one timed from the engine's start would already be
    // over instead of halfway.
    eng_.RunFrames(3, 0.1f);
    Tween::Value(0, 1, 0.2f, Record());
    eng_.RunFrames(1, 0.1f);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_NEAR(seen_[0], 0.5f, 1e-6f);
}

TEST_F(TweenTest, RealTimeRunsInAFrozenWorldAndScaledTimeWaits) {
    // The brake-failure level ramps the time scale itself up from 0.
    engine::Time::SetTimeScale(0);
    // Left on its default clock, this tween must run on real time, or the zero scale would hold it
    // still for good.
    Tween::Value(0.4f, 1.0f, 1.5f, [](float v) { engine::Time::SetTimeScale(v); });
    Tween scaled = Tween::Value(0, 1, 0.1f, Record()).SetTime(TweenTime::Scaled);
    eng_.RunFrames(1, 0.02f);
    EXPECT_GT(engine::Time::timeScale(), 0.4f);
    EXPECT_TRUE(seen_.empty());  // scaled: frozen in the first frame
    eng_.RunFor(1.6f, 0.02f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(scaled.IsRunning());
    EXPECT_EQ(seen_.back(), 1.0f);
}

TEST_F(TweenTest, LoopsAndPingPongs) {
    struct Case {
        const char* name;
        TweenLoop loop;
        int passes;
        std::vector<float> want;
    };
    // A pass lasts two frames. Loop jumps back without reporting the start value, PingPong runs
    // every second pass backwards, and Once ignores its count of 5.
    const std::vector<Case> cases = {
        {"Loop", TweenLoop::Loop, 2, {0.5f, 1, 0.5f, 1}},
        {"PingPong", TweenLoop::PingPong, 3, {0.5f, 1, 0.5f, 0, 0.5f, 1}},
        {"Once", TweenLoop::Once, 5, {0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen_.clear();
        Tween t = Tween::Value(0, 1, 0.2f, Record()).SetLoop(c.loop, c.passes);
        eng_.RunFrames(10, 0.1f);
        EXPECT_EQ(seen_, c.want);
        EXPECT_FALSE(t.IsRunning());
    }
    seen_.clear();
    Tween forever = Tween::Value(0, 1, 0.2f, Record()).SetLoop(TweenLoop::Loop);
    eng_.RunFrames(50, 0.1f);
    EXPECT_EQ(seen_.size(), 50u);
    EXPECT_TRUE(forever.IsRunning());
    forever.Cancel();
    eng_.RunFrames(2, 0.1f);
    EXPECT_EQ(seen_.size(), 50u);
}

TEST_F(TweenTest, EasesKeepTheirEnds) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                   Ease::OutCubic, Ease::InOutCubic, Ease::InOutSine}) {
        EXPECT_EQ(Tween::Apply(e, 0), 0.0f);
        EXPECT_EQ(Tween::Apply(e, 1), 1.0f);
        // At the midpoint the one-sided curves are off by 0.25 (quadratic) or 0.375 (cubic), just
        // inside their tolerances; the others must pass through 0.5.
        EXPECT_NEAR(Tween::Apply(e, 0.5f), 0.5f,
                    e == Ease::InQuad || e == Ease::OutQuad     ? 0.26f
                    : e == Ease::InCubic || e == Ease::OutCubic ? 0.38f
                                                                : 1e-5f);
    }
    EXPECT_NEAR(Tween::Apply(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
    Tween::Value(10, 20, 0.2f, Record()).SetEase(Ease::InQuad);
    // Halfway in time InQuad gives 0.25, so the first value is 10 + 0.25 * 10 = 12.5.
    eng_.RunFrames(2, 0.1f);
    EXPECT_EQ(seen_, (std::vector<float>{12.5f, 20.0f}));
}

TEST_F(TweenTest, DelayZeroDurationAndCancelFromTheCallback) {
    Tween delayed = Tween::Value(0, 1, 0.2f, Record()).SetDelay(0.25f);
    eng_.RunFrames(2, 0.1f);
    EXPECT_TRUE(seen_.empty());
    // The time past the delay is not lost: 0.3 - 0.25 = 0.05 s of 0.2 s gives 0.25.
    eng_.RunFrames(1, 0.1f);  // 0.05 s past the delay
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_NEAR(seen_[0], 0.25f, 1e-5f);
    delayed.Cancel();

    seen_.clear();
    // A zero duration must not divide by zero: one call with the end value, then nothing.
    Tween::Value(3, 7, 0, Record());
    eng_.RunFrames(2, 0.1f);
    EXPECT_EQ(seen_, (std::vector<float>{7.0f}));

    seen_.clear();
    // Declared before the assignment because the callback captures it by reference and cancels
    // through it on its first call.
    Tween self;
    self = Tween::Value(0, 1, 1, [&](float v) {
        seen_.push_back(v);
        self.Cancel();
    });
    eng_.RunFrames(3, 0.1f);
    EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(TweenTest, EndsSilentlyWhenItsOwnerIsDestroyed) {
    engine::GameObject* o = engine::GameObject::Create("Music");
    bool done = false;
    Tween t = Tween::Value(0, 1, 1, Record()).SetOwner(o).OnComplete([&] { done = true; });
    eng_.RunFrames(2, 0.1f);
    // Destruction happens at the end of the frame: one more update first.
    eng_.world().Destroy(*o);
    eng_.RunFrames(3, 0.1f);
    EXPECT_FALSE(t.IsRunning());
    // Two updates before the destruction and one in its own frame make three.
    EXPECT_EQ(seen_.size(), 3u);
    EXPECT_FALSE(done);
}

}  // namespace
