/*
 * Configures a check-post level with no traffic, a visible hit counter and a police alert as the
 * fail reason, and adds one operation that switches off the guards.
 */
#include "game/levels/LevelCareer17.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer17::LevelCareer17()
    : CheckPostPoliceLevel(LevelRow{.traffic = LevelRow::Traffic::Never,
                                    .hitCounter = LevelRow::HitCounter::Shown,
                                    .failReason = LevelRow::FailReason::PoliceAlert}) {}

// Also called when the fail animation starts, through OnFailAnimStart.
void LevelCareer17::DisableAllCheckPostGuards() {
    SetAllCheckPostGuards(false);
}

}  // namespace game

using game::LevelCareer17;

KERBSIDE_COMPONENT(LevelCareer17, "LevelCareer17") {
    type.Base<game::CheckPostPoliceLevel>().Op("DisableAllCheckPostGuards",
                                               &LevelCareer17::DisableAllCheckPostGuards);
}
