#pragma once
#include <string>

namespace game {

// The purposes a rewarded advert can be shown for. The member names are part
// of the rewarded-advert analytics event names, so they must not change.
enum class RewardAdType : int {
    CashReward = 0,
    DoubleReward = 1,
    SkipLevel = 2,
    FreeFuelFill = 3,
    TryRickshaw = 4,
    UnlockRickshaw = 5,
    UnlockLevel = 6,
    PlayLevelOnce = 7,
    GiftReward = 8,
    UnlockFreeMode = 9,
    SpinReward = 10,
    DrawLottery = 11,
    MultiplyReward = 12,
    MultiplyDailyReward = 13,
};

// Member name ("FreeFuelFill"); a value outside the list reads as its number,
// so a bad value still shows up in an event name rather than posing as a
// real purpose.
std::string RewardAdTypeName(RewardAdType type);

}  // namespace game
