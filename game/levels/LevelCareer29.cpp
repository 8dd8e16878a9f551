/*
 * Supplies a row with the same values as level 24's and adds no behaviour, so a difference in play
 * between the two comes from their template data.
 */
#include "game/levels/LevelCareer29.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer29::LevelCareer29()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::AtCreation,
                                 .holdStopTriggers = true,
                                 .checkPoints = true,
                                 .failReason = LevelRow::FailReason::CheckPointMissed}) {}

}  // namespace game

using game::LevelCareer29;

KERBSIDE_COMPONENT(LevelCareer29, "LevelCareer29") {
    type.Base<game::CareerLevelScript>();
}
