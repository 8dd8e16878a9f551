/*
 * Ties each reward ad type to its text and number, so a renamed, inserted or reordered entry fails
 * here, and covers numbers outside the list.
 */
#include "game/services/analytics/RewardAdType.h"

#include <gtest/gtest.h>

namespace {

using game::RewardAdType;

TEST(RewardAdTypeTest, NamesAndNumbers) {
    const char* names[] = {"CashReward",     "DoubleReward",       "SkipLevel",   "FreeFuelFill",
                           "TryRickshaw",    "UnlockRickshaw",     "UnlockLevel", "PlayLevelOnce",
                           "GiftReward",     "UnlockFreeMode",     "SpinReward",  "DrawLottery",
                           "MultiplyReward", "MultiplyDailyReward"};
    // The index serves as the number, so value 6 must read as names[6], "UnlockLevel"; the checks
    // after the loop tie 6 and 13 to the enumerators.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(game::RewardAdTypeName(static_cast<RewardAdType>(i)), names[i]) << i;
    EXPECT_EQ(static_cast<int>(RewardAdType::UnlockLevel), 6);
    EXPECT_EQ(static_cast<int>(RewardAdType::MultiplyDailyReward), 13);
}

TEST(RewardAdTypeTest, AValueOutsideTheListReadsAsItsNumber) {
    EXPECT_EQ(game::RewardAdTypeName(static_cast<RewardAdType>(14)), "14");
    EXPECT_EQ(game::RewardAdTypeName(static_cast<RewardAdType>(-1)), "-1");
}

}  // namespace
