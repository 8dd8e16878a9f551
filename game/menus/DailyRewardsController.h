#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

namespace game {

// The daily-rewards panel: seven days of cash prizes, one claim per calendar
// day on the local clock. Claiming on the day after the last claim goes on
// to the next prize (after the seventh, back to the first); missing a day
// starts the run again at the first. A clock set back to or before the day
// of the last claim offers nothing until the clock passes it again, so no
// day is paid twice. The prize goes to "CashPrefs" through the one cash path.
//
// Saved keys: "DailyRewardNextDay" (int, 0..6: the prize the next claim
// pays while the run goes on) and "DailyRewardLastClaimDay" (int, the local
// calendar day of the last claim as days since 1970-01-01; missing before
// the first claim).
class DailyRewardsController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    static const std::string NextDayKey;
    static const std::string LastClaimDayKey;
    static constexpr int kDays = 7;

    std::vector<int> Prizes{100, 150, 200, 300, 400, 500, 1000};
    // One card per day: its prize text, its "claimed" badge and its "today" frame.
    std::vector<engine::Ref<engine::Text>> DayPrizeTxts;
    std::vector<ObjectRef> DayClaimedObjs, DayTodayObjs;
    engine::Ref<engine::Button> ClaimBtn;
    engine::Ref<engine::Text> StatusTxt;
    ObjectRef DailyRewardsCollectPanel;
    engine::Ref<engine::Text> CollectValueTxt;

    // The day (0..6) a claim today would pay, or -1 when today was claimed
    // already (or the clock reads a day at or before the last claim).
    static int ClaimableDay();
    // The local calendar day, as days since 1970-01-01.
    static int Today();
    // Tests stand in for the clock; an empty function gives the real one back.
    static void SetClockForTest(std::function<int()> today);

    // The claim button: pays today's prize once and opens the collect panel.
    void OnClaimPressed();
    // The collect panel's button.
    void OnCollectPressed();
    void Refresh();

protected:
    void OnEnable() override;
};

}  // namespace game
