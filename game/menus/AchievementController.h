#pragma once
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "game/menus/AnAchievement.h"

namespace engine {
class GameObject;
}

namespace game {

// The menu's achievements panel: shows which achievements were earned (they
// are earned elsewhere) and pays each one's cash reward once, when claimed.
// Rows are listed in achievement order: Achievements[i] has Pref_Index i.
class AchievementController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // The menu's cash panel, hidden while the reward panel shows.
    ObjectRef CashPanel;
    ObjectRef RewardDeliveredPanel;
    engine::Ref<engine::Text> RewardDeliveredPanelValueTxt;
    std::vector<engine::Ref<AnAchievement>> Achievements;

    // Each row's claim button passes its index. Pays only for an earned,
    // unclaimed achievement; anything else is logged and ignored.
    void OnClaimPressed(int achievement_index);
    // The reward panel's button.
    void OnRewardThanksPressed();
    static std::string ToDualDigit(int x);

protected:
    void Start() override;
};

}  // namespace game
