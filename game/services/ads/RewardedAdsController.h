#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "game/services/analytics/RewardAdType.h"

namespace engine {
class GameObject;
}

namespace game {

// Remembers why a rewarded advert was asked for and, once the player has
// earned the reward, delivers it 0.15 s later to the part of the game that
// owns it. Each scene that offers rewards holds one; the latest is Instance.
// Until the adverts exist the request reaches no mediation manager and no
// reward arrives.
class RewardedAdsController : public engine::Component {
public:
    static RewardedAdsController* Instance();
    // Sets the pending purpose on Instance and asks for an advert; nothing
    // when the scene has no controller.
    static void Request(RewardAdType purpose);

    RewardAdType rewardAdType = RewardAdType::CashReward;
    int CashRewardValue = 0;
    engine::Ref<engine::GameObject> CashRewardedPanel;
    engine::Ref<engine::Text> CashRewardedValueTxt;

    static constexpr float kDeliveryDelay = 0.15f;

    void ShowRewardedAd();
    // The advert's "reward earned": DeliverReward after kDeliveryDelay.
    void AwardReward();
    // Acts on the purpose pending at this moment.
    void DeliverReward();
    void CashReward_Awarded();

protected:
    void Awake() override;
};

}  // namespace game
