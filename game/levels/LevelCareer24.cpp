/*
 * Consists of a row alone: traffic from creation, held stop triggers and check points, with a
 * missed check point as the fail reason. The behaviour is inherited.
 */
#include "game/levels/LevelCareer24.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer24::LevelCareer24()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::AtCreation,
                                 .holdStopTriggers = true,
                                 .checkPoints = true,
                                 .failReason = LevelRow::FailReason::CheckPointMissed}) {}

}  // namespace game

using game::LevelCareer24;

KERBSIDE_COMPONENT(LevelCareer24, "LevelCareer24") {
    type.Base<game::CareerLevelScript>();
}
