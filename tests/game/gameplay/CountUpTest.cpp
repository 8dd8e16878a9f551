/*
 * Checks how counting numbers are shown and blended: fractions round up, so 0.01 shows as 1, while
 * the blend itself stays unrounded, as in 841.5.
 */
#include "game/gameplay/CountUp.h"

#include <gtest/gtest.h>

namespace {

using game::CountUp;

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
