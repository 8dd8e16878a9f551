/*
 * Works out from two saved integers and the local date which prize can be claimed, and draws that
 * on the day cards. ClaimableDay is the one rule behind both display and payment: Refresh draws
 * its answer, and OnClaimPressed asks again at the press, so a panel left open past midnight goes
 * by the current day. A claim saves its day and the next prize, pays, opens the collect panel and
 * redraws.
 */
#include "game/menus/DailyRewardsController.h"

#include <ctime>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/state/PlayersPrefs.h"

namespace game {

const std::string DailyRewardsController::NextDayKey = "DailyRewardNextDay";
const std::string DailyRewardsController::LastClaimDayKey = "DailyRewardLastClaimDay";

namespace {
// Shared by all panels; while it is empty, Today() reads the system clock.
std::function<int()> g_clock;

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
int DaysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 -
    // 719468 gives 0.
    return era * 146097 + static_cast<int>(doe) - 719468;
}
}  // namespace

int DailyRewardsController::Today() {
    if (g_clock) return g_clock();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0. Building the day from local calendar fields
    // makes it change at local midnight.
    return DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}

void DailyRewardsController::SetClockForTest(std::function<int()> today) {
    g_clock = std::move(today);
}

int DailyRewardsController::ClaimableDay() {
    if (!engine::Prefs::HasKey(LastClaimDayKey)) return 0;
    const int last = engine::Prefs::GetInt(LastClaimDayKey);
    // With a last claim on day 100 and a saved next prize of 3, day 100 gives -1, day 101 gives 3
    // and day 102 gives 0.
    const int today = Today();
    if (today <= last) return -1;    // claimed today, or the clock went back
    if (today > last + 1) return 0;  // a day was missed: the run starts again
    int next = engine::Prefs::GetInt(NextDayKey);
    // A saved value outside 0..6 falls back to the first prize.
    return next >= 0 && next < kDays ? next : 0;
}

void DailyRewardsController::OnEnable() {
    Refresh();
}

void DailyRewardsController::Refresh() {
    const int day = ClaimableDay();
    // Where the run stands: the claimable day, or the one after today's claim.
    const int shown = day >= 0 ? day : engine::Prefs::GetInt(NextDayKey);
    for (int k = 0; k < kDays; ++k) {
        const size_t i = static_cast<size_t>(k);
        if (i < DayPrizeTxts.size() && i < Prizes.size())
            engine::SetTextIfAlive(DayPrizeTxts[i], std::to_string(Prizes[i]));
        // Right after the third prize is claimed, day is -1 and shown is 3: cards 0 to 2 get the
        // claimed badge, and no card gets the today frame because k never equals -1.
        if (i < DayClaimedObjs.size()) engine::SetActiveIfAlive(DayClaimedObjs[i], k < shown);
        if (i < DayTodayObjs.size()) engine::SetActiveIfAlive(DayTodayObjs[i], k == day);
    }
    if (engine::Button* b = ClaimBtn.Get()) b->SetInteractable(day >= 0);
    engine::SetTextIfAlive(
        StatusTxt, day >= 0 ? "Today's prize is waiting" : "Come back tomorrow for the next prize");
}

void DailyRewardsController::OnClaimPressed() {
    const int day = ClaimableDay();
    // Prizes may hold fewer than seven entries, so the index is checked against its size too.
    if (day < 0 || static_cast<size_t>(day) >= Prizes.size()) {
        engine::Log::Warning("daily rewards: nothing to claim today");
        Refresh();
        return;
    }
    const int prize = Prizes[static_cast<size_t>(day)];
    // The claim is written before the cash, so a failure between the two
    // can lose a prize but never pay one twice.
    engine::Prefs::SetInt(LastClaimDayKey, Today());
    // Wraps after the seventh prize: (6 + 1) % 7 is 0.
    engine::Prefs::SetInt(NextDayKey, (day + 1) % kDays);
    PlayersPrefs::CreditCash(prize);
    engine::SetTextIfAlive(CollectValueTxt, std::to_string(prize));
    engine::SetActiveIfAlive(DailyRewardsCollectPanel, true);
    Refresh();
}

void DailyRewardsController::OnCollectPressed() {
    engine::SetActiveIfAlive(DailyRewardsCollectPanel, false);
}

}  // namespace game

using game::DailyRewardsController;

KERBSIDE_COMPONENT(DailyRewardsController, "DailyRewardsController") {
    using D = DailyRewardsController;
    type.Field("Prizes", &D::Prizes)
        .Field("DayPrizeTxts", &D::DayPrizeTxts)
        .Field("DayClaimedObjs", &D::DayClaimedObjs)
        .Field("DayTodayObjs", &D::DayTodayObjs)
        .Field("ClaimBtn", &D::ClaimBtn)
        .Field("StatusTxt", &D::StatusTxt)
        .Field("DailyRewardsCollectPanel", &D::DailyRewardsCollectPanel)
        .Field("CollectValueTxt", &D::CollectValueTxt)
        .Op("OnClaimPressed", &D::OnClaimPressed)
        .Op("OnCollectPressed", &D::OnCollectPressed)
        .Op("Refresh", &D::Refresh);
}
