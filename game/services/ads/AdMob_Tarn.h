#pragma once
#include "game/services/analytics/RewardAdType.h"

namespace game {

// The static advert façade screens call. Every call does nothing while no
// mediation manager exists in the program.
class AdMob_Tarn {
public:
    static void ShowBanner();
    static void HideBanner();
    static void ShowRectBanner();
    static void HideRectBanner();
    static void ShowInterstitial();
    static void ShowRewardedAdmob();
    // Asks for a rewarded advert for `purpose`, remembered for the rewarded-advert
    // controller that delivers the reward.
    static void ShowRewardedAdmob(RewardAdType purpose);
    static RewardAdType LastRewardPurpose();

    // Set by the mediation manager when it starts and cleared when it goes.
    class Mediation {
    public:
        virtual ~Mediation() = default;
        virtual void ShowBanner() = 0;
        virtual void HideBanner() = 0;
        virtual void ShowRectBanner() = 0;
        virtual void HideRectBanner() = 0;
        virtual void ShowInterstitial() = 0;
        virtual void ShowRewarded() = 0;
    };
    static void SetMediation(Mediation* m);
    static Mediation* CurrentMediation();
};

}  // namespace game
