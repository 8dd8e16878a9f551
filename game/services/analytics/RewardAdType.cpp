/*
 * Turns a rewarded-advert purpose into the text used in analytics event names: a listed value
 * gives its member name, anything else its decimal number. The switch has no default label, so a
 * compiler can warn when a new member of RewardAdType is left without a case.
 */
#include "game/services/analytics/RewardAdType.h"

namespace game {

std::string RewardAdTypeName(RewardAdType type) {
    switch (type) {
        case RewardAdType::CashReward:
            return "CashReward";
        case RewardAdType::DoubleReward:
            return "DoubleReward";
        case RewardAdType::SkipLevel:
            return "SkipLevel";
        case RewardAdType::FreeFuelFill:
            return "FreeFuelFill";
        case RewardAdType::TryRickshaw:
            return "TryRickshaw";
        case RewardAdType::UnlockRickshaw:
            return "UnlockRickshaw";
        case RewardAdType::UnlockLevel:
            return "UnlockLevel";
        case RewardAdType::PlayLevelOnce:
            return "PlayLevelOnce";
        case RewardAdType::GiftReward:
            return "GiftReward";
        case RewardAdType::UnlockFreeMode:
            return "UnlockFreeMode";
        case RewardAdType::SpinReward:
            return "SpinReward";
        case RewardAdType::DrawLottery:
            return "DrawLottery";
        case RewardAdType::MultiplyReward:
            return "MultiplyReward";
        case RewardAdType::MultiplyDailyReward:
            return "MultiplyDailyReward";
    }
    // Reached only by a value outside the list, since each listed case returns; a stray 14 reads
    // as "14".
    return std::to_string(static_cast<int>(type));
}

}  // namespace game
