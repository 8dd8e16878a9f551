#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

namespace game {

// One row of the achievements panel. Pref_Index is the achievement's index in
// the saved keys and must equal the row's position in the panel's list; the
// row's claim button passes that same index to OnClaimPressed.
class AnAchievement : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    std::string Title, Sub_Title;
    int Sr_No = 0;
    int Pref_Index = 0;
    int RewardValue = 0;
    // The claim button; a ShineEffect on its object shines while it can be claimed.
    engine::Ref<engine::Button> ClaimBtn;
    engine::Ref<engine::Text> SrNoTxt, TitleTxt, Sub_TitleTxt, RewardValueTxt;
    ObjectRef CompletedObj, ClaimedObj;

    // "AchievementPrefs" + Pref_Index is 1.
    bool IsEarned() const;
    // "AchievementClaimedPrefs" + Pref_Index is 1.
    bool IsClaimed() const;

    // Fills the texts and shows the saved state: not earned, earned and
    // claimable, or claimed.
    void ShowState();
    // The claimed look: no claim button, the claimed badge.
    void ShowClaimed();

private:
    void SetShine(bool on);
};

}  // namespace game
