/*
 * Checks that a rewarded request records its purpose even with no mediation set, and that a
 * request without a purpose keeps the last one.
 */
#include "game/services/ads/AdMob_Tarn.h"

#include <gtest/gtest.h>

#include "support/CountingMediation.h"

namespace {

using game::AdMob_Tarn;
using game::RewardAdType;

TEST(AdMob_TarnTest, ARewardedRequestRemembersItsPurposeWithOrWithoutMediation) {
    AdMob_Tarn::SetMediation(nullptr);
    AdMob_Tarn::ShowRewardedAdmob(RewardAdType::FreeFuelFill);  // nothing to show it
    EXPECT_EQ(AdMob_Tarn::LastRewardPurpose(), RewardAdType::FreeFuelFill);

    testing_support::CountingMediation ads;
    AdMob_Tarn::SetMediation(&ads);
    AdMob_Tarn::ShowRewardedAdmob(RewardAdType::SkipLevel);
    EXPECT_EQ(ads.rewarded, 1);
    EXPECT_EQ(AdMob_Tarn::LastRewardPurpose(), RewardAdType::SkipLevel);
    AdMob_Tarn::ShowRewardedAdmob();  // the plain request keeps the purpose
    EXPECT_EQ(ads.rewarded, 2);
    EXPECT_EQ(AdMob_Tarn::LastRewardPurpose(), RewardAdType::SkipLevel);
    // The mediation is held as a static pointer and ads is a local, so the pointer is cleared
    // before ads goes out of scope.
    AdMob_Tarn::SetMediation(nullptr);
}

}  // namespace
