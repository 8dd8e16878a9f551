#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;

// The open-world route-completed panel: every time it shows it counts the
// route, credits a reward that grows with the routes driven in this scene
// plus a bonus per happy passenger, and counts the figures up on screen.
class RouteCompleteController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;

    // ---- from the registry when the panel is made
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;

    // ---- reward rule (scene-set): constant + routes picked x factor, plus
    // hpBonusFactor per happy passenger
    int RouteRewardConstant = 100;
    int RouteRewardFactor = 50;
    int hpBonusFactor = 10;

    TextRef TotalRoutesCompText, RouteRewardText, HappyPassengersText, RewardFactorText,
        RouteTotalRewardText;
    ObjectRef Star_1, Star_2, Star_3;

    // ---- count-up
    float timeToLerp = 1.0f;
    float initialDelay = 0.5f;
    float t = 0;
    bool AllowLerp = false;
    float CashReward = 0, TotalCashReward = 0;
    float initialValue = 0, finalValue = 0, currentValue = 0;
    float initialValue_TC = 0, finalValue_TC = 0, currentValue_TC = 0;

    int happyPassegners = 0;
    int currentLevelReward = 0;  // the amount credited (rounded up)

    // Lets the count-up run; its progress was reset when the panel showed.
    void TriggerLerp() { AllowLerp = true; }
    // Credits the rounded-up total and refreshes the cash display.
    void AwardLevelReward();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
