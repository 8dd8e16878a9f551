/*
 * Configures a career level by its row alone, with traffic and passengers set to the intro's end
 * and the pick-up trigger held back.
 */
#include "game/levels/LevelCareer13.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer13::LevelCareer13()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd,
                                 .levelPassengersAtIntroEnd = true,
                                 .holdPickUpTrigger = true}) {}

}  // namespace game

using game::LevelCareer13;

KERBSIDE_COMPONENT(LevelCareer13, "LevelCareer13") {
    type.Base<game::CareerLevelScript>();
}
