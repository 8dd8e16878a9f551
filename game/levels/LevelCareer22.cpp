/*
 * Supplies the row for a police check-post level without traffic, plus one step that switches all
 * the check post's guards off. The class runs that step when the fail animation starts, and the
 * registered op makes it callable by name.
 */
#include "game/levels/LevelCareer22.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer22::LevelCareer22()
    : CheckPostPoliceLevel(LevelRow{.traffic = LevelRow::Traffic::Never,
                                    .holdStopTriggers = true,
                                    .checkPoints = true,
                                    .hitCounter = LevelRow::HitCounter::FromFirstHit,
                                    .failReason = LevelRow::FailReason::PoliceAlert}) {}

void LevelCareer22::DisableGuards() {
    SetAllCheckPostGuards(false);
}

}  // namespace game

using game::LevelCareer22;

KERBSIDE_COMPONENT(LevelCareer22, "LevelCareer22") {
    type.Base<game::CheckPostPoliceLevel>().Op("DisableGuards", &LevelCareer22::DisableGuards);
}
