#pragma once
#include "game/services/ads/AdMob_Tarn.h"

namespace testing_support {

// A mediation manager that shows nothing and counts what it is asked for.
// Install it with AdMob_Tarn::SetMediation and take it out before it goes.
class CountingMediation : public game::AdMob_Tarn::Mediation {
public:
    int banners = 0, bannerHides = 0, rectBanners = 0, rectBannerHides = 0, interstitials = 0,
        rewarded = 0;
    void ShowBanner() override { ++banners; }
    void HideBanner() override { ++bannerHides; }
    void ShowRectBanner() override { ++rectBanners; }
    void HideRectBanner() override { ++rectBannerHides; }
    void ShowInterstitial() override { ++interstitials; }
    void ShowRewarded() override { ++rewarded; }
};

}  // namespace testing_support
