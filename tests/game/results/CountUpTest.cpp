/*
 * Checks the arithmetic of a counting number: Advance adds the frame's share of the duration to t
 * and returns the clamped weight, Blend mixes two amounts by a weight, and Shown turns an amount
 * into text.
 */
#include "game/results/CountUp.h"

#include <gtest/gtest.h>

namespace {

using game::CountUp;

TEST(CountUpTest, AdvanceMovesByTheFrameShareAndClampsTheWeight) {
    float t = 0;
    EXPECT_FLOAT_EQ(CountUp::Advance(t, 0.25f, 1.0f), 0.25f);
    // t carries over from the call before: 0.25 + 0.5 / 1.0 = 0.75.
    EXPECT_FLOAT_EQ(CountUp::Advance(t, 0.5f, 1.0f), 0.75f);
    // Past the end the weight stays at 1; t itself shows that it is over.
    EXPECT_FLOAT_EQ(CountUp::Advance(t, 0.5f, 1.0f), 1.0f);
    EXPECT_GE(t, 1.0f);
}

TEST(CountUpTest, AZeroDurationFinishesAtOnce) {
    // A plain division by -1 would give -0.016, so durations of zero or less need a case of their
    // own.
    for (float duration : {0.0f, -1.0f}) {
        float t = 0;
        EXPECT_FLOAT_EQ(CountUp::Advance(t, 0.016f, duration), 1.0f) << duration;
        EXPECT_GE(t, 1.0f) << duration;
    }
}

TEST(CountUpTest, AmountsShowRoundedUp) {
    struct Case {
        float value;
        const char* shown;
    } cases[] = {{0.0f, "0"}, {500.0f, "500"}, {560.8f, "561"}, {1121.6f, "1122"}, {0.01f, "1"}};
    for (const Case& c : cases) EXPECT_EQ(CountUp::Shown(c.value), c.shown) << c.value;
    EXPECT_FLOAT_EQ(CountUp::Blend(561.0f, 1122.0f, 0.5f), 841.5f);
    EXPECT_FLOAT_EQ(CountUp::Blend(0.0f, 500.0f, 1.0f), 500.0f);
}

}  // namespace
