/*
 * Forwards static advert calls to one registered Mediation object and drops them while none is
 * set. The purpose of the last rewarded request is kept beside it, separate from the mediation.
 */
#include "game/services/ads/AdMob_Tarn.h"

namespace game {
namespace {
// Not owned here, so whoever registers it must set it back to null before destroying it.
AdMob_Tarn::Mediation* g_mediation = nullptr;
RewardAdType g_rewardPurpose = RewardAdType::CashReward;
}  // namespace

void AdMob_Tarn::SetMediation(Mediation* m) {
    g_mediation = m;
}
AdMob_Tarn::Mediation* AdMob_Tarn::CurrentMediation() {
    return g_mediation;
}

void AdMob_Tarn::ShowBanner() {
    if (g_mediation) g_mediation->ShowBanner();
}
void AdMob_Tarn::HideBanner() {
    if (g_mediation) g_mediation->HideBanner();
}
void AdMob_Tarn::ShowRectBanner() {
    if (g_mediation) g_mediation->ShowRectBanner();
}
void AdMob_Tarn::HideRectBanner() {
    if (g_mediation) g_mediation->HideRectBanner();
}
void AdMob_Tarn::ShowInterstitial() {
    if (g_mediation) g_mediation->ShowInterstitial();
}
void AdMob_Tarn::ShowRewardedAdmob() {
    if (g_mediation) g_mediation->ShowRewarded();
}
void AdMob_Tarn::ShowRewardedAdmob(RewardAdType purpose) {
    // Stored before the forwarding call, so the purpose is kept even when no mediation takes the
    // request. The overload without a purpose leaves the earlier one in place.
    g_rewardPurpose = purpose;
    ShowRewardedAdmob();
}
RewardAdType AdMob_Tarn::LastRewardPurpose() {
    return g_rewardPurpose;
}

}  // namespace game
