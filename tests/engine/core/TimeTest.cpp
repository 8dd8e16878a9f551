/*
 * Runs engine frames of chosen lengths and checks the clocks they move. Game time is capped and
 * scaled, real time is neither, and fixed time moves in whole steps with the remainder carried
 * over to the next frame.
 */
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include "support/CoreFixture.h"

namespace coretest {
namespace {

using engine::Time;

class EngineTime : public CoreFixture {};

TEST_F(EngineTime, GameTimeIsCappedAndScaledRealTimeIsNot) {
    eng();
    struct Step {
        float dt, scale, expectedDelta;
    };
    // A frame of 1 s is capped to 1/3 s before scaling, so a scale of 2 gives 2/3. A negative
    // frame adds no time to either clock but still counts as a frame.
    const Step steps[] = {{0.1f, 1, 0.1f},     {0.1f, 0.5f, 0.05f}, {0.1f, 0, 0},
                          {1.0f, 1, 1 / 3.0f}, {1.0f, 2, 2 / 3.0f}, {-1.0f, 1, 0}};
    double game = 0, real = 0;
    for (const Step& s : steps) {
        Time::SetTimeScale(s.scale);
        eng().Frame(s.dt);
        EXPECT_NEAR(Time::deltaTime(), s.expectedDelta, 1e-6f);
        EXPECT_NEAR(Time::unscaledDeltaTime(), std::max(0.0f, s.dt), 1e-6f);
        game += s.expectedDelta;
        real += std::max(0.0f, s.dt);
    }
    EXPECT_NEAR(Time::time(), game, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), real, 1e-5);
    EXPECT_EQ(Time::frameCount(), 6u);
}

TEST_F(EngineTime, BadSettingsAreRefused) {
    eng();
    Time::SetTimeScale(-1);
    Time::SetFixedDeltaTime(0);
    Time::SetFixedDeltaTime(-0.5f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    // One error for each refused value, and the settings keep what they had before.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 3);
    Time::SetFixedDeltaTime(0.01f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.01f);
}

TEST_F(EngineTime, FixedTimeAdvancesByWholeSteps) {
    eng();
    eng().Frame(0.05f);
    // 0.05 s holds two steps of 0.02 and leaves 0.01. With that, the second frame has 0.06 to
    // spend, three more steps, which brings fixed time to 0.10.
    EXPECT_NEAR(Time::fixedTime(), 0.04, 1e-6);
    eng().Frame(0.05f);
    EXPECT_NEAR(Time::fixedTime(), 0.10, 1e-6);
}

}  // namespace
}  // namespace coretest
