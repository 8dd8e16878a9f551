/*
 * Drives the daily rewards panel through its buttons and checks the cash paid, the saved progress
 * and what the cards show. The calendar day comes from a test clock that returns the fixture's day
 * number, so a test moves time by changing that number. A claim refreshes the panel, presses the
 * button if it can be pressed and measures the change in saved cash. The last test uses the real
 * clock instead.
 */
#include "game/menus/DailyRewardsController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/menus/MainMenuController.h"
#include "game/state/StaticVariables.h"
#include "support/MenuFixture.h"

namespace {

using SV = game::StaticVariables;
using Daily = game::DailyRewardsController;

constexpr const char* kPanel = "MenuCanvas/DailyRewardsPanel";

class DailyRewardsControllerTest : public testing_support::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        auto today = today_;
        // The lambda holds its own share of the day number, so the clock stays valid however long
        // it is kept. It is set before the menu opens, so nothing there reads the real date.
        Daily::SetClockForTest([today] { return *today; });
        SeasonedPlayer();
        OpenMenu();
        Menu().OnDailyRewardsPressed();
        panel_ = Object(kPanel)->GetComponent<Daily>();
    }
    void TearDown() override {
        // An empty function brings the real clock back; the test clock is static and would
        // otherwise reach later tests.
        Daily::SetClockForTest({});
        MenuFixture::TearDown();
    }
    // Claims today's prize through the panel; the cash it paid.
    int Claim() {
        int before = engine::Prefs::GetInt(SV::CashPrefs);
        // Changing the day number tells the panel nothing, so it is refreshed before its button is
        // looked at.
        panel_->Refresh();
        if (ButtonAt(std::string(kPanel) + "/Card/ClaimButton")->IsInteractable())
            Press(std::string(kPanel) + "/Card/ClaimButton");
        return engine::Prefs::GetInt(SV::CashPrefs) - before;
    }
    std::shared_ptr<int> today_ = std::make_shared<int>(20000);
    Daily* panel_ = nullptr;
};

// One claim a day, the run going on day after day and round again after the seventh.
TEST_F(DailyRewardsControllerTest, EachDayPaysTheNextPrizeOnce) {
    // The eighth entry is the first prize again: the run has seven prizes and wraps.
    const int prizes[] = {100, 150, 200, 300, 400, 500, 1000, 100};
    for (int prize : prizes) {
        SCOPED_TRACE("day " + std::to_string(*today_));
        EXPECT_EQ(Claim(), prize);
        EXPECT_EQ(Claim(), 0) << "a second claim on the same day pays nothing";
        ++*today_;
    }
    EXPECT_EQ(TextOf("MenuCanvas/CashText"), std::to_string(engine::Prefs::GetInt(SV::CashPrefs)));
}

TEST_F(DailyRewardsControllerTest, AMissedDayStartsTheRunAgain) {
    EXPECT_EQ(Claim(), 100);
    ++*today_;
    EXPECT_EQ(Claim(), 150);
    *today_ += 2;  // a day went by unclaimed
    // Claims were made on days 20000 and 20001. Day 20002 was skipped, so the one on 20003 pays
    // the first prize, not the third.
    EXPECT_EQ(Claim(), 100);
    ++*today_;
    EXPECT_EQ(Claim(), 150);
}

// Setting the clock back never pays a day twice; the run goes on once the
// clock passes the last claim again.
TEST_F(DailyRewardsControllerTest, AClockSetBackPaysNothing) {
    EXPECT_EQ(Claim(), 100);
    ++*today_;
    EXPECT_EQ(Claim(), 150);
    *today_ -= 5;
    EXPECT_EQ(Claim(), 0);
    EXPECT_EQ(Daily::ClaimableDay(), -1);
    EXPECT_FALSE(ButtonAt(std::string(kPanel) + "/Card/ClaimButton")->IsInteractable());
    *today_ += 5;  // back to the day of the last claim
    EXPECT_EQ(Claim(), 0);
    ++*today_;
    // Day 20002 directly follows the last claim on 20001, so the third prize is due, as if the
    // clock had never moved back.
    EXPECT_EQ(Claim(), 200);
}

TEST_F(DailyRewardsControllerTest, TheCollectPanelShowsThePrizeAndTheCardsTheRun) {
    EXPECT_TRUE(Shown(std::string(kPanel) + "/Card/Day1/Today"));
    EXPECT_FALSE(Shown(std::string(kPanel) + "/Card/Day1/Claimed"));
    EXPECT_EQ(TextOf(std::string(kPanel) + "/Card/Day7/Prize"), "1000");
    Claim();
    EXPECT_TRUE(Shown("MenuCanvas/DailyRewardsCollectPanel"));
    EXPECT_EQ(TextOf("MenuCanvas/DailyRewardsCollectPanel/Card/Value"), "100");
    EXPECT_TRUE(Shown(std::string(kPanel) + "/Card/Day1/Claimed"));
    EXPECT_FALSE(Shown(std::string(kPanel) + "/Card/Day2/Today")) << "tomorrow's, not today's";
    Press("MenuCanvas/DailyRewardsCollectPanel/Card/CollectButton");
    EXPECT_FALSE(Shown("MenuCanvas/DailyRewardsCollectPanel"));
    // The saved next day counts from 0, so 1 means that the card named Day2 comes next.
    EXPECT_EQ(engine::Prefs::GetInt(Daily::NextDayKey), 1);
    EXPECT_EQ(engine::Prefs::GetInt(Daily::LastClaimDayKey), 20000);
    Press(std::string(kPanel) + "/Card/CloseButton");
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(Shown("MenuCanvas/MainPanel"));
}

TEST(DailyRewardsClock, TheRealClockGivesTodaysCalendarDay) {
    Daily::SetClockForTest({});
    int today = Daily::Today();
    // After 2026-01-01 (day 20454) and before 2100.
    EXPECT_GT(today, 20453);
    // 47482 is 2100-01-01 counted in days from 1970-01-01.
    EXPECT_LT(today, 47482);
}

}  // namespace
