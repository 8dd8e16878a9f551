/*
 * Reuses level 22's behaviour, its guard step included, by passing a row to that class's protected
 * constructor. The row differs from level 22's in traffic alone.
 */
#include "game/levels/LevelCareer26.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer26::LevelCareer26()
    : LevelCareer22(LevelRow{.traffic = LevelRow::Traffic::AtCreation,
                             .holdStopTriggers = true,
                             .checkPoints = true,
                             .hitCounter = LevelRow::HitCounter::FromFirstHit,
                             .failReason = LevelRow::FailReason::PoliceAlert}) {}

}  // namespace game

using game::LevelCareer26;

KERBSIDE_COMPONENT(LevelCareer26, "LevelCareer26") {
    type.Base<game::LevelCareer22>();
}
