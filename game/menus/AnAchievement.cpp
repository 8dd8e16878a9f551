/*
 * Puts one achievement row into one of three looks, chosen from two saved integers that count as
 * set only when they equal 1. ShowState fills the texts, tests earned before claimed, and leaves
 * the claimed look to ShowClaimed. The flags are only read here: the code neither sets them nor
 * pays the reward.
 */
#include "game/menus/AnAchievement.h"

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/state/StaticVariables.h"
#include "packages/ui/ShineEffect.h"

namespace game {

using SV = StaticVariables;

bool AnAchievement::IsEarned() const {
    return engine::Prefs::GetInt(SV::Key(SV::AchievementPrefs, Pref_Index)) == 1;
}

bool AnAchievement::IsClaimed() const {
    return engine::Prefs::GetInt(SV::Key(SV::AchievementClaimedPrefs, Pref_Index)) == 1;
}

// The button and its effect are both optional; if either is absent the call does nothing.
void AnAchievement::SetShine(bool on) {
    engine::Button* button = ClaimBtn.Get();
    if (!button) return;
    if (auto* shine = button->gameObject()->GetComponent<packages::ShineEffect>())
        shine->SetEnabled(on);
}

void AnAchievement::ShowState() {
    engine::SetTextIfAlive(SrNoTxt, std::to_string(Sr_No));
    engine::SetTextIfAlive(TitleTxt, Title);
    engine::SetTextIfAlive(Sub_TitleTxt, Sub_Title);
    engine::SetTextIfAlive(RewardValueTxt, std::to_string(RewardValue));

    engine::Button* button = ClaimBtn.Get();
    // Earned is tested first, so a row with only the claimed flag set still shows as not earned.
    if (!IsEarned()) {
        if (button) button->interactable = false;
        SetShine(false);
        return;
    }
    engine::SetActiveIfAlive(CompletedObj, true);
    if (IsClaimed()) {
        ShowClaimed();
    } else {
        if (button) button->interactable = true;
        SetShine(true);
    }
}

// Needs nothing from ShowState, so it can also be called alone to switch a row to the claimed look
// without refilling its texts.
void AnAchievement::ShowClaimed() {
    SetShine(false);
    if (engine::Button* button = ClaimBtn.Get()) button->gameObject()->SetActive(false);
    engine::SetActiveIfAlive(ClaimedObj, true);
}

}  // namespace game

using game::AnAchievement;

KERBSIDE_COMPONENT(AnAchievement, "AnAchievement") {
    type.Field("Title", &AnAchievement::Title)
        .Field("Sub_Title", &AnAchievement::Sub_Title)
        .Field("Sr_No", &AnAchievement::Sr_No)
        .Field("Pref_Index", &AnAchievement::Pref_Index)
        .Field("RewardValue", &AnAchievement::RewardValue)
        .Field("ClaimBtn", &AnAchievement::ClaimBtn)
        .Field("SrNoTxt", &AnAchievement::SrNoTxt)
        .Field("TitleTxt", &AnAchievement::TitleTxt)
        .Field("Sub_TitleTxt", &AnAchievement::Sub_TitleTxt)
        .Field("RewardValueTxt", &AnAchievement::RewardValueTxt)
        .Field("CompletedObj", &AnAchievement::CompletedObj)
        .Field("ClaimedObj", &AnAchievement::ClaimedObj);
}
