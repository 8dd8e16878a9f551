/*
 * Configures a level on the SpeedLimitLevel base: traffic from the intro's end, over-speed as the
 * fail reason, and the third star given at completion.
 */
#include "game/levels/LevelCareer15.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer15::LevelCareer15()
    : SpeedLimitLevel(LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd,
                               .failReason = LevelRow::FailReason::OverSpeed,
                               .star3AtCompletion = true}) {}

}  // namespace game

using game::LevelCareer15;

KERBSIDE_COMPONENT(LevelCareer15, "LevelCareer15") {
    type.Base<game::SpeedLimitLevel>();
}
