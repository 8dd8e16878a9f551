/*
 * Puts the speed-limit level on a row with check points, held stop triggers and traffic from the
 * intro's end. The watch on the speed is inherited, not written here.
 */
#include "game/levels/LevelCareer30.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer30::LevelCareer30()
    : SpeedLimitLevel(LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd,
                               .holdStopTriggers = true,
                               .checkPoints = true,
                               .failReason = LevelRow::FailReason::OverSpeed,
                               .star3AtCompletion = true}) {}

}  // namespace game

using game::LevelCareer30;

KERBSIDE_COMPONENT(LevelCareer30, "LevelCareer30") {
    type.Base<game::SpeedLimitLevel>();
}
