/*
 * Configures a career level by its row alone: traffic never starts, the hit counter is shown, and
 * a failure is reported as a hurdle hit.
 */
#include "game/levels/LevelCareer14.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer14::LevelCareer14()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::Never,
                                 .hitCounter = LevelRow::HitCounter::Shown,
                                 .failReason = LevelRow::FailReason::HurdleHit}) {}

}  // namespace game

using game::LevelCareer14;

KERBSIDE_COMPONENT(LevelCareer14, "LevelCareer14") {
    type.Base<game::CareerLevelScript>();
}
