/*
 * Configures a career level by its row alone, with traffic and passengers set to the intro's end
 * and the pick-up trigger held back.
 */
#include "game/levels/LevelCareer10.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer10::LevelCareer10()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd,
                                 .levelPassengersAtIntroEnd = true,
                                 .holdPickUpTrigger = true}) {}

}  // namespace game

using game::LevelCareer10;

KERBSIDE_COMPONENT(LevelCareer10, "LevelCareer10") {
    type.Base<game::CareerLevelScript>();
}
