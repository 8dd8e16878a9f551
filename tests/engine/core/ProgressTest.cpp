#include "engine/core/Progress.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressTest, AdvanceMovesByTheFrameShareAndClampsTheWeight) {
    float t = 0;
    EXPECT_FLOAT_EQ(engine::AdvanceProgress(t, 0.25f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(engine::AdvanceProgress(t, 0.5f, 1.0f), 0.75f);
    // Past the end the weight stays at 1; t itself shows that it is over.
    EXPECT_FLOAT_EQ(engine::AdvanceProgress(t, 0.5f, 1.0f), 1.0f);
    EXPECT_GE(t, 1.0f);
}

TEST(ProgressTest, AZeroDurationFinishesAtOnce) {
    for (float duration : {0.0f, -1.0f}) {
        float t = 0;
        EXPECT_FLOAT_EQ(engine::AdvanceProgress(t, 0.016f, duration), 1.0f) << duration;
        EXPECT_GE(t, 1.0f) << duration;
    }
}

}  // namespace
