/*
 * Checks the achievements panel: what each row shows for its saved state, what a claim pays, and
 * which claims are refused. The fixture writes a small menu scene with three rows, and the tests
 * set saved values before Open loads it, since the rows take their state from those values. Claims
 * then go through the row's button or straight to the controller, and the results are read from
 * both the store and the screen.
 */
#include "game/menus/AchievementController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/menus/AnAchievement.h"
#include "packages/ui/ShineEffect.h"
#include "support/CoreFixture.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using game::AchievementController;
using game::AnAchievement;

// One row under Panel/Rows: texts, badges and a claim button bound to the row's index.
std::string Row(int index, int reward, const std::string& title) {
    // The index serves as the row's place in the list, its Pref_Index and the argument its claim
    // button passes, and these must agree for a claim to reach the right row. The shown number is
    // one higher, so index 1 reads 2. Object paths start at the scene root, so the rows must sit
    // under Panel/Rows.
    const std::string i = std::to_string(index);
    const std::string path = "Panel/Rows/Row" + i;
    return R"({"name": "Row)" + i + R"(", "components": [{"type": "AnAchievement", "fields": {
        "Title": ")" +
           title + R"(", "Sub_Title": "Sub )" + i + R"(", "Sr_No": )" + std::to_string(index + 1) +
           R"(, "Pref_Index": )" + i + R"(, "RewardValue": )" + std::to_string(reward) + R"(,
        "ClaimBtn": {"object": ")" +
           path + R"(/Claim", "component": "Button"},
        "SrNoTxt": {"object": ")" +
           path + R"(/SrNo", "component": "Text"},
        "TitleTxt": {"object": ")" +
           path + R"(/Title", "component": "Text"},
        "Sub_TitleTxt": {"object": ")" +
           path + R"(/Sub", "component": "Text"},
        "RewardValueTxt": {"object": ")" +
           path + R"(/Reward", "component": "Text"},
        "CompletedObj": {"object": ")" +
           path + R"(/Completed"},
        "ClaimedObj": {"object": ")" +
           path + R"(/Claimed"}}}],
      "children": [
        {"name": "Claim", "components": [{"type": "Image"}, {"type": "ShineEffect"},
          {"type": "Button", "fields": {"onClick": [
            {"object": "Panel", "component": "AchievementController", "op": "OnClaimPressed", "arg": )" +
           i + R"(}]}}]},
        {"name": "SrNo", "components": [{"type": "Text"}]},
        {"name": "Title", "components": [{"type": "Text"}]},
        {"name": "Sub", "components": [{"type": "Text"}]},
        {"name": "Reward", "components": [{"type": "Text"}]},
        {"name": "Completed", "active": false},
        {"name": "Claimed", "active": false}]})";
}

class AchievementControllerTest : public coretest::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The row order in Achievements matches the indexes given to Row, as the controller
        // expects. The reward panel starts hidden, so a test can see a claim open it.
        WriteScene("Menu", R"({"objects": [
          {"name": "Canvas", "components": [{"type": "Canvas"},
            {"type": "CashController", "fields": {"CashTexts": [{"object": "Canvas/CashPanel/Cash", "component": "Text"}]}}],
           "children": [{"name": "CashPanel", "children": [{"name": "Cash", "components": [{"type": "Text"}]}]}]},
          {"name": "Panel", "components": [{"type": "AchievementController", "fields": {
            "CashPanel": {"object": "Canvas/CashPanel"},
            "RewardDeliveredPanel": {"object": "Panel/Reward"},
            "RewardDeliveredPanelValueTxt": {"object": "Panel/Reward/Value", "component": "Text"},
            "Achievements": [{"object": "Panel/Rows/Row0", "component": "AnAchievement"},
                             {"object": "Panel/Rows/Row1", "component": "AnAchievement"},
                             {"object": "Panel/Rows/Row2", "component": "AnAchievement"}]}}],
           "children": [
            {"name": "Reward", "active": false, "children": [{"name": "Value", "components": [{"type": "Text"}]}]},
            {"name": "Rows", "children": [)" +
                               Row(0, 250, "First Ride") + "," + Row(1, 500, "Road Hog") + "," +
                               Row(2, 750, "Frequent Filler") + "]}]}]}");
        WriteBuildList({"Menu"});
    }

    // Loads the menu and lets the panel run once.
    void Open() {
        // Looks everything up again on each call, because loading the scene builds new objects and
        // pointers from an earlier opening no longer apply.
        Load("Menu");
        RunMarked(1);
        panel_ = GameObject::Find("Panel")->GetComponent<AchievementController>();
        // A test may write a scene without a cash panel; cash_ then stays unset and CashShown
        // returns a placeholder.
        if (GameObject* cash = GameObject::Find("Canvas/CashPanel/Cash"))
            cash_ = cash->GetComponent<engine::Text>();
    }
    AnAchievement* RowAt(int i) { return panel_->Achievements[static_cast<size_t>(i)].Get(); }
    engine::Button* Claim(int i) { return RowAt(i)->ClaimBtn.Get(); }
    bool Shining(int i) {
        return Claim(i)->gameObject()->GetComponent<packages::ShineEffect>()->enabled();
    }
    // Writes both keys for the row, so its state is fully set: earned, and either claimed or still
    // open to claim.
    void Earn(int i, bool claimed) {
        Prefs::SetInt("AchievementPrefs" + std::to_string(i), 1);
        Prefs::SetInt("AchievementClaimedPrefs" + std::to_string(i), claimed ? 1 : 0);
    }
    // The cash panel is hidden while the reward shows, so the text is kept from the opening.
    std::string CashShown() { return cash_ ? cash_->text : "(no cash text)"; }

    AchievementController* panel_ = nullptr;
    engine::Ref<engine::Text> cash_;
};

TEST_F(AchievementControllerTest, EachRowShowsItsSavedState) {
    eng();  // the store lives in the engine
    // Row 0 is not earned, row 1 is earned and unclaimed, and row 2 is already claimed, so one
    // opening covers all three states.
    Prefs::SetInt("AchievementPrefs0", 0);
    Earn(1, false);
    Earn(2, true);
    Open();
    EXPECT_EQ(RowAt(1)->SrNoTxt->text, "2");
    EXPECT_EQ(RowAt(1)->TitleTxt->text, "Road Hog");
    EXPECT_EQ(RowAt(1)->Sub_TitleTxt->text, "Sub 1");
    EXPECT_EQ(RowAt(1)->RewardValueTxt->text, "500");

    struct Case {
        int row;
        bool interactable, buttonShown, shine, completed, claimed;
    } cases[] = {{0, false, true, false, false, false},
                 {1, true, true, true, true, false},
                 {2, true, false, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A hidden button can't be pressed, so its interactable flag doesn't matter; the value
        // given for row 2 is not compared.
        if (c.buttonShown) {
            EXPECT_EQ(Claim(c.row)->interactable, c.interactable);
        }
        EXPECT_EQ(Claim(c.row)->gameObject()->activeSelf(), c.buttonShown);
        EXPECT_EQ(Shining(c.row), c.shine);
        EXPECT_EQ(RowAt(c.row)->CompletedObj->activeSelf(), c.completed);
        EXPECT_EQ(RowAt(c.row)->ClaimedObj->activeSelf(), c.claimed);
    }
}

TEST_F(AchievementControllerTest, ClaimingPaysOnceAndStaysClaimed) {
    eng();
    Prefs::SetInt("CashPrefs", 1000);
    Earn(1, false);
    Open();
    Claim(1)->Press();  // the row's button passes index 1
    // 1000 saved plus the row's reward of 500.
    EXPECT_EQ(Prefs::GetInt("CashPrefs"), 1500);
    EXPECT_EQ(CashShown(), "1500");
    EXPECT_EQ(Prefs::GetInt("AchievementClaimedPrefs1"), 1);
    EXPECT_TRUE(panel_->RewardDeliveredPanel->activeSelf());
    EXPECT_EQ(panel_->RewardDeliveredPanelValueTxt->text, "500");
    // The reward panel takes the place of the cash panel until the thanks button swaps them back.
    EXPECT_FALSE(panel_->CashPanel->activeSelf());
    EXPECT_FALSE(Claim(1)->gameObject()->activeSelf());
    EXPECT_TRUE(RowAt(1)->ClaimedObj->activeSelf());

    panel_->OnRewardThanksPressed();
    EXPECT_TRUE(panel_->CashPanel->activeSelf());
    EXPECT_FALSE(panel_->RewardDeliveredPanel->activeSelf());

    // Called directly because the row's button is hidden by now; the controller itself has to
    // refuse the second claim.
    panel_->OnClaimPressed(1);  // a second call for the same row pays nothing
    EXPECT_EQ(Prefs::GetInt("CashPrefs"), 1500);
    EXPECT_TRUE(log_.Contains("already claimed"));

    // New row objects can only know about the claim from the saved values, so this shows that it
    // was stored and not just displayed.
    Open();  // the menu opened again
    EXPECT_FALSE(Claim(1)->gameObject()->activeSelf());
    EXPECT_TRUE(RowAt(1)->ClaimedObj->activeSelf());
    EXPECT_TRUE(RowAt(1)->CompletedObj->activeSelf());
}

TEST_F(AchievementControllerTest, ClaimsThatCannotBePaidAreIgnored) {
    eng();
    Prefs::SetInt("CashPrefs", 100);
    Earn(2, true);
    Open();
    // Four different refusals: row 0 is not earned, row 2 is already claimed, and 3 and -1 lie
    // just outside the list of three.
    for (int index : {0, 2, 3, -1}) {
        SCOPED_TRACE(index);
        panel_->OnClaimPressed(index);
        EXPECT_EQ(Prefs::GetInt("CashPrefs"), 100);
        EXPECT_FALSE(panel_->RewardDeliveredPanel->activeSelf());
        EXPECT_TRUE(panel_->CashPanel->activeSelf());
    }
    EXPECT_EQ(Prefs::GetInt("AchievementClaimedPrefs0"), 0);
    // An index outside the list must not leave a key behind in the store.
    EXPECT_FALSE(Prefs::HasKey("AchievementClaimedPrefs3"));
}

TEST_F(AchievementControllerTest, ARowOutOfOrderIsReported) {
    // Replaces the fixture's scene under the same name, so the build list still holds. The only
    // row is at position 0 but claims index 4.
    WriteScene("Menu", R"({"objects": [{"name": "Panel", "components": [
      {"type": "AchievementController", "fields": {"Achievements": [
        {"object": "Panel/Row", "component": "AnAchievement"}]}}],
      "children": [{"name": "Row", "components": [
        {"type": "AnAchievement", "fields": {"Pref_Index": 4}}]}]}]})");
    Open();
    EXPECT_TRUE(log_.Contains("has Pref_Index 4; it must equal its position"));
}

TEST_F(AchievementControllerTest, RowsInOrderAreNotReported) {
    // The counterpart of the test above: the fixture's rows carry 0, 1 and 2 in that order, so
    // nothing may be logged.
    Open();
    EXPECT_FALSE(log_.Contains("Pref_Index"));
}

TEST_F(AchievementControllerTest, DualDigitForm) {
    struct Case {
        int x;
        const char* text;
    } cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {123, "123"}};
    // Two digits are a minimum, not a limit: 7 gains a leading zero, while 10 and 123 stay as they
    // are.
    for (const Case& c : cases) EXPECT_EQ(AchievementController::ToDualDigit(c.x), c.text);
}

}  // namespace
