/*
 * Pays out a finished open-world route and animates the figures. Awake copies references from the
 * registry and marks the stars as earned; OnEnable then does the bookkeeping for one showing: it
 * counts the route, works out the reward, credits it and schedules the count-up. Update only moves
 * the displayed numbers towards totals that are already fixed, so the animation has no effect on
 * the money. The route total lives in Prefs, while the route counter and passenger count come from
 * StaticVariables.
 */
#include "game/gameplay/RouteCompleteController.h"

#include "engine/core/Progress.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/CountUp.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/services/ads/AdMob_Tarn.h"
#include "game/state/PlayersPrefs.h"
#include "game/state/StaticVariables.h"

namespace game {

using SV = StaticVariables;

void RouteCompleteController::Awake() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
    }
    // Every completed route earns all three stars.
    SV::star_1_Earned = true;
    // OnEnable reads these flags to light the stars, so they must be set before it runs.
    SV::star_2_Earned = true;
    SV::star_3_Earned = true;
}

void RouteCompleteController::OnEnable() {
    // Clears what an earlier showing may have left behind, such as a count-up cut off when the
    // panel was closed.
    AllowLerp = false;
    t = 0;

    const int routes = engine::Prefs::GetInt(SV::TotalRoutesOWPrefs) + 1;
    // Saved at once and mirrored in StaticVariables, so both hold the same total from here on.
    engine::Prefs::SetInt(SV::TotalRoutesOWPrefs, routes);
    SV::TotalRoutesOpenWorld = routes;
    engine::SetTextIfAlive(TotalRoutesCompText, SV::ToDualDigit(routes));

    engine::SetTextIfAlive(RewardFactorText, "x" + std::to_string(hpBonusFactor));

    happyPassegners = SV::totalPassengers;
    engine::SetTextIfAlive(HappyPassengersText, SV::ToDualDigit(happyPassegners));

    // Each further route picked in the same scene is worth one factor more.
    CashReward =
        static_cast<float>(RouteRewardConstant + SV::CurrentRouteCounter * RouteRewardFactor);
    engine::SetTextIfAlive(RouteRewardText, "0");
    finalValue = CashReward;

    // With the default factors, a route counter of 2 and 7 passengers, the route pays 100 + 2 * 50
    // = 200, the bonus is 7 * 10 = 70 and the total is 270.
    TotalCashReward = CashReward + static_cast<float>(happyPassegners * hpBonusFactor);
    engine::SetTextIfAlive(RouteTotalRewardText, "0");
    finalValue_TC = TotalCashReward;

    if (SV::star_1_Earned) engine::SetActiveIfAlive(Star_1, true);
    if (SV::star_2_Earned) engine::SetActiveIfAlive(Star_2, true);
    if (SV::star_3_Earned) engine::SetActiveIfAlive(Star_3, true);

    Invoke("TriggerLerp", initialDelay);
    // The credit is made now rather than when the count-up ends, so closing the panel early costs
    // the player nothing.
    AwardLevelReward();
    AdMob_Tarn::HideBanner();
}

void RouteCompleteController::AwardLevelReward() {
    // Needs TotalCashReward to be worked out first. Each call makes a credit, hence the single
    // call per showing.
    currentLevelReward = CountUp::RoundUp(TotalCashReward);
    PlayersPrefs::CreditCash(currentLevelReward);
}

void RouteCompleteController::Update() {
    if (!AllowLerp) return;
    const float w = engine::AdvanceProgress(t, engine::Time::deltaTime(), timeToLerp);
    currentValue = CountUp::Blend(initialValue, finalValue, w);
    currentValue_TC = CountUp::Blend(initialValue_TC, finalValue_TC, w);
    engine::SetTextIfAlive(RouteRewardText, CountUp::Shown(currentValue));
    engine::SetTextIfAlive(RouteTotalRewardText, CountUp::Shown(currentValue_TC));
    // The last write shows the targets themselves instead of a blended value, then the count-up
    // stays idle until TriggerLerp runs again.
    if (t >= 1) {
        AllowLerp = false;
        t = 0;
        engine::SetTextIfAlive(RouteRewardText, CountUp::Shown(finalValue));
        engine::SetTextIfAlive(RouteTotalRewardText, CountUp::Shown(finalValue_TC));
    }
}

}  // namespace game

using game::RouteCompleteController;

KERBSIDE_COMPONENT(RouteCompleteController, "RouteCompleteController") {
    type.Field("RouteRewardConstant", &RouteCompleteController::RouteRewardConstant)
        .Field("RouteRewardFactor", &RouteCompleteController::RouteRewardFactor)
        .Field("hpBonusFactor", &RouteCompleteController::hpBonusFactor)
        .Field("TotalRoutesCompText", &RouteCompleteController::TotalRoutesCompText)
        .Field("RouteRewardText", &RouteCompleteController::RouteRewardText)
        .Field("HappyPassengersText", &RouteCompleteController::HappyPassengersText)
        .Field("RewardFactorText", &RouteCompleteController::RewardFactorText)
        .Field("RouteTotalRewardText", &RouteCompleteController::RouteTotalRewardText)
        .Field("Star_1", &RouteCompleteController::Star_1)
        .Field("Star_2", &RouteCompleteController::Star_2)
        .Field("Star_3", &RouteCompleteController::Star_3)
        .Field("timeToLerp", &RouteCompleteController::timeToLerp)
        .Field("initialDelay", &RouteCompleteController::initialDelay)
        .Op("TriggerLerp", &RouteCompleteController::TriggerLerp)
        .Op("AwardLevelReward", &RouteCompleteController::AwardLevelReward);
}
