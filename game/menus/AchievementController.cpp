/*
 * Shows the achievement rows and pays out their rewards. A row's position in the list is its
 * identity: it selects the row on a claim and builds the saved key that marks it claimed. A
 * successful claim swaps the cash panel for the reward panel, and the thanks button swaps them
 * back.
 */
#include "game/menus/AchievementController.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/state/PlayersPrefs.h"
#include "game/state/StaticVariables.h"

namespace game {

using SV = StaticVariables;

std::string AchievementController::ToDualDigit(int x) {
    return SV::ToDualDigit(x);
}

void AchievementController::Start() {
    for (size_t k = 0; k < Achievements.size(); ++k) {
        AnAchievement* row = Achievements[k].Get();
        if (!row) continue;
        // A mismatch is only logged and the row is still shown. Empty entries are skipped but keep
        // their position, so later rows do not shift.
        if (row->Pref_Index != static_cast<int>(k))
            engine::Log::Error("AchievementController: row " + std::to_string(k) + " (" +
                               row->gameObject()->Path() + ") has Pref_Index " +
                               std::to_string(row->Pref_Index) + "; it must equal its position");
        row->ShowState();
    }
}

// An index outside the list and an empty row end the same way: with 10 rows, index 12 logs an
// error and pays nothing.
void AchievementController::OnClaimPressed(int achievement_index) {
    AnAchievement* row = nullptr;
    if (achievement_index >= 0 && achievement_index < static_cast<int>(Achievements.size()))
        row = Achievements[static_cast<size_t>(achievement_index)].Get();
    if (!row) {
        engine::Log::Error("AchievementController: no achievement row " +
                           std::to_string(achievement_index));
        return;
    }
    // The button is off for these, but a reward must never be paid twice.
    if (!row->IsEarned() || row->IsClaimed()) {
        engine::Log::Warning("AchievementController: achievement " +
                             std::to_string(achievement_index) +
                             (row->IsEarned() ? " was already claimed" : " is not earned yet"));
        return;
    }
    PlayersPrefs::CreditCash(row->RewardValue);
    // The key uses the list position, not the row's Pref_Index, which is why Start insists that
    // the two agree. Reordering the list would attach saved claims to other rows.
    engine::Prefs::SetInt(SV::Key(SV::AchievementClaimedPrefs, achievement_index), 1);
    if (engine::Text* text = RewardDeliveredPanelValueTxt.Get())
        text->text = std::to_string(row->RewardValue);
    engine::SetActiveIfAlive(CashPanel, false);
    engine::SetActiveIfAlive(RewardDeliveredPanel, true);
    row->ShowClaimed();
}

// Only swaps the panels; the cash was already credited when the claim was made.
void AchievementController::OnRewardThanksPressed() {
    engine::SetActiveIfAlive(CashPanel, true);
    engine::SetActiveIfAlive(RewardDeliveredPanel, false);
}

}  // namespace game

using game::AchievementController;

// The two button handlers are registered by name, so renaming a method must leave its string
// unchanged for anything that refers to it.
KERBSIDE_COMPONENT(AchievementController, "AchievementController") {
    type.Field("CashPanel", &AchievementController::CashPanel)
        .Field("RewardDeliveredPanel", &AchievementController::RewardDeliveredPanel)
        .Field("RewardDeliveredPanelValueTxt", &AchievementController::RewardDeliveredPanelValueTxt)
        .Field("Achievements", &AchievementController::Achievements)
        .Op("OnClaimPressed", &AchievementController::OnClaimPressed)
        .Op("OnRewardThanksPressed", &AchievementController::OnRewardThanksPressed);
}
