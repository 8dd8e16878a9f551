/*
 * Follows a reward from the request for an advert to the cash in the saved preferences. Request
 * stores the purpose on the controller and asks the mediation for an advert; AwardReward leads to
 * a delivery a moment later, and DeliverReward acts on the purpose held at that time. The fixture
 * wires a controller to a panel and a label and registers a counting mediation through a static
 * pointer.
 */
#include "game/services/ads/RewardedAdsController.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/services/ads/AdMob_Tarn.h"
#include "game/state/StaticVariables.h"
#include "support/GameFixture.h"

namespace {

using game::RewardAdType;

// Stands in for the mediation manager: counts the rewarded adverts asked for.
class CountingMediation : public game::AdMob_Tarn::Mediation {
public:
    // Only rewarded requests are counted here, so the other calls do nothing.
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowRectBanner() override {}
    void HideRectBanner() override {}
    void ShowInterstitial() override {}
    void ShowRewarded() override { ++rewarded; }
    int rewarded = 0;
};

class RewardedAdsControllerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::GameObject* go = engine::GameObject::Create("RewardedAds");
        ads_ = go->AddComponent<game::RewardedAdsController>();
        panel_ = engine::GameObject::Create("CashRewardedPanel", go);
        // Hidden to begin with, so that finding it active later shows that a delivery opened it.
        panel_->SetActive(false);
        ads_->CashRewardedPanel = panel_;
        label_ = engine::GameObject::Create("Value", go)->AddComponent<engine::Text>();
        ads_->CashRewardedValueTxt = label_;
        game::AdMob_Tarn::SetMediation(&mediation_);
    }
    void TearDown() override {
        // The static pointer is cleared first, so nothing that runs during the base tear-down can
        // reach mediation_ through it.
        game::AdMob_Tarn::SetMediation(nullptr);
        GameFixture::TearDown();
    }
    int Cash() { return engine::Prefs::GetInt(game::StaticVariables::CashPrefs); }
    game::RewardedAdsController* ads_ = nullptr;
    engine::GameObject* panel_ = nullptr;
    engine::Text* label_ = nullptr;
    CountingMediation mediation_;
};

TEST_F(RewardedAdsControllerTest, ARequestRemembersItsPurposeAndAsksTheMediation) {
    // The call is static, yet the purpose lands on the controller made in SetUp, the only one in
    // the scene.
    game::RewardedAdsController::Request(RewardAdType::UnlockLevel);
    EXPECT_EQ(ads_->rewardAdType, RewardAdType::UnlockLevel);
    EXPECT_EQ(mediation_.rewarded, 1);
    // Without a mediation manager the request does nothing.
    game::AdMob_Tarn::SetMediation(nullptr);
    game::RewardedAdsController::Request(RewardAdType::UnlockFreeMode);
    EXPECT_EQ(mediation_.rewarded, 1);
}

TEST_F(RewardedAdsControllerTest, ACashRewardArrivesAFewMomentsLaterAndOnce) {
    ads_->rewardAdType = RewardAdType::CashReward;
    ads_->CashRewardValue = 250;
    ads_->AwardReward();
    Frames(3);
    EXPECT_EQ(Cash(), 0) << "delivered 0.15 s after the reward was earned";
    Seconds(0.2f);
    EXPECT_EQ(Cash(), 250);
    EXPECT_EQ(label_->text, "250 $");
    EXPECT_TRUE(panel_->activeSelf());
    // A further second gives a repeated delivery time to show: the cash must stay at 250 and not
    // become 500.
    Seconds(1);
    EXPECT_EQ(Cash(), 250);
}

// The purpose at delivery time counts; gifts, spins, lotteries and
// multipliers deliver nothing; a purpose nothing here takes is logged.
TEST_F(RewardedAdsControllerTest, ThePurposePendingAtDeliveryDecides) {
    ads_->CashRewardValue = 100;
    ads_->rewardAdType = RewardAdType::CashReward;
    ads_->AwardReward();
    // The purpose changes while the delivery is still pending, so the 100 is not paid out.
    ads_->rewardAdType = RewardAdType::GiftReward;
    Seconds(0.3f);
    EXPECT_EQ(Cash(), 0);
    for (RewardAdType t : {RewardAdType::SpinReward, RewardAdType::DrawLottery,
                           RewardAdType::MultiplyReward, RewardAdType::MultiplyDailyReward}) {
        ads_->rewardAdType = t;
        // Called directly, without the delay, so each purpose is acted on before the next one
        // replaces it.
        ads_->DeliverReward();
    }
    EXPECT_EQ(Cash(), 0);
    engine::LogCapture log;
    ads_->rewardAdType = RewardAdType::TryRickshaw;
    ads_->DeliverReward();  // no garage in this scene
    EXPECT_TRUE(log.Contains("nothing here takes the free trial reward"));
}

}  // namespace
