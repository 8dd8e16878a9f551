/*
 * Carries a rewarded advert from request to reward. Request stores the purpose on the scene's
 * controller and asks AdMob_Tarn for the advert; AwardReward later schedules DeliverReward, which
 * switches on that stored purpose and calls the owner of the reward. Cash is handled here, while
 * the other delivered rewards go to screen controllers, the game manager or the fuel system. One
 * purpose is pending at a time, so a newer request replaces it.
 */
#include "game/services/ads/RewardedAdsController.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/CallByName.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelCompleteController.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/menus/LevelSelectionController.h"
#include "game/menus/ModesController.h"
#include "game/menus/VehicleSelectionController.h"
#include "game/services/ads/AdMob_Tarn.h"
#include "game/state/PlayersPrefs.h"

namespace game {

namespace {
// Points at the controller that woke last and reads as empty once that one is destroyed, so
// callers of Instance must handle null.
engine::Ref<RewardedAdsController> g_instance;

// Calls the member function on the owner if there is one. With no owner the reward is dropped with
// a warning; it is neither queued nor tried again.
template <class T>
void Deliver(T* owner, void (T::*op)(), const char* what) {
    if (owner)
        (owner->*op)();
    else
        engine::Log::Warning(std::string("rewarded advert: nothing here takes the ") + what +
                             " reward");
}
}  // namespace

RewardedAdsController* RewardedAdsController::Instance() {
    return g_instance.Get();
}

void RewardedAdsController::Request(RewardAdType purpose) {
    RewardedAdsController* c = Instance();
    // Without a controller no advert is requested, so the player is not shown one whose reward
    // could not be delivered.
    if (!c) {
        engine::Log::Warning("rewarded advert asked for (" + RewardAdTypeName(purpose) +
                             ") in a scene without a rewarded-advert controller");
        return;
    }
    // Set before the advert is asked for, so the purpose is already right if the reward comes back
    // during the call.
    c->rewardAdType = purpose;
    c->ShowRewardedAd();
}

void RewardedAdsController::Awake() {
    // Each scene keeps its own: a controller carried over would point at
    // the panels of a scene that is gone.
    g_instance = this;
}

void RewardedAdsController::ShowRewardedAd() {
    // Uses the overload without a purpose: delivery reads rewardAdType on this object, and
    // AdMob_Tarn's remembered purpose stays unchanged.
    AdMob_Tarn::ShowRewardedAdmob();
}

void RewardedAdsController::AwardReward() {
    // The string must match the name registered for DeliverReward at the end. The purpose is not
    // captured here, so a Request made within the 0.15 s changes what is delivered.
    Invoke("DeliverReward", kDeliveryDelay);
}

void RewardedAdsController::CashReward_Awarded() {
    // The credit comes first and does not depend on the label or panel, either of which a scene
    // may lack. A value of 500 credits 500 and shows "500 $".
    PlayersPrefs::CreditCash(CashRewardValue);
    engine::SetTextIfAlive(CashRewardedValueTxt, std::to_string(CashRewardValue) + " $");
    engine::SetActiveIfAlive(CashRewardedPanel, true);
}

// Leaves rewardAdType as it is afterwards, so each call delivers the pending reward again; call it
// once per earned advert.
void RewardedAdsController::DeliverReward() {
    // May be null. The cases that use it pass null on, so a missing manager ends in a warning or
    // an unanswered call and not in a crash.
    ReferenceManager* refs = ReferenceManager::Instance();
    switch (rewardAdType) {
        case RewardAdType::CashReward:
            CashReward_Awarded();
            break;
        case RewardAdType::DoubleReward:
            Deliver(refs ? refs->LevelCompleteController.Get() : nullptr,
                    &LevelCompleteController::OnCashRewardDoubled_Awarded, "double");
            break;
        case RewardAdType::SkipLevel:
            Deliver(ReferenceManager::CurrentGameManager(), &GameManager::OnSkipLevel, "skip");
            break;
        // The trial and the unlock share one owner and differ only in the method called, so both
        // need the vehicle selection screen's controller to exist at delivery time.
        case RewardAdType::TryRickshaw:
            Deliver(VehicleSelectionController::Instance(),
                    &VehicleSelectionController::TryRickshaw_Awarded, "free trial");
            break;
        case RewardAdType::UnlockRickshaw:
            Deliver(VehicleSelectionController::Instance(),
                    &VehicleSelectionController::UnlockRickshaw_Awarded, "vehicle unlock");
            break;
        case RewardAdType::UnlockLevel:
            Deliver(LevelSelectionController::Instance(),
                    &LevelSelectionController::UnlockLevel_Awarded, "level unlock");
            break;
        case RewardAdType::PlayLevelOnce:
            Deliver(LevelSelectionController::Instance(),
                    &LevelSelectionController::PlayLevelOnce_Awarded, "play-once");
            break;
        case RewardAdType::UnlockFreeMode:
            Deliver(ModesController::Instance(), &ModesController::UnlockFreeMode_Awarded,
                    "Free mode");
            break;
        // Called by component and method name, so this code needs no fuel header. Renaming either
        // on the fuel side breaks the link without a compile error.
        case RewardAdType::FreeFuelFill:
            // The fuel system takes it when it exists.
            engine::CallByName(refs ? refs->gameObject() : nullptr, "FuelController",
                               "AwardFreeFuelFilling");
            break;
        default:
            // Gifts, spins, lotteries and multipliers deliver nothing.
            break;
    }
}

}  // namespace game

using game::RewardedAdsController;

// The Ops make these methods reachable by name; DeliverReward has to stay among them under the
// name AwardReward passes to Invoke.
KERBSIDE_COMPONENT(RewardedAdsController, "RewardedAdsController") {
    type.Field("rewardAdType", &RewardedAdsController::rewardAdType)
        .Field("CashRewardValue", &RewardedAdsController::CashRewardValue)
        .Field("CashRewardedPanel", &RewardedAdsController::CashRewardedPanel)
        .Field("CashRewardedValueTxt", &RewardedAdsController::CashRewardedValueTxt)
        .Op("ShowRewardedAd", &RewardedAdsController::ShowRewardedAd)
        .Op("AwardReward", &RewardedAdsController::AwardReward)
        .Op("DeliverReward", &RewardedAdsController::DeliverReward)
        .Op("CashReward_Awarded", &RewardedAdsController::CashReward_Awarded);
}
