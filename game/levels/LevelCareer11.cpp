/*
 * Configures a career level by its row alone, with traffic and passengers set to the intro's end
 * and the pick-up trigger held back.
 */
#include "game/levels/LevelCareer11.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer11::LevelCareer11()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd,
                                 .levelPassengersAtIntroEnd = true,
                                 .holdPickUpTrigger = true}) {}

}  // namespace game

using game::LevelCareer11;

KERBSIDE_COMPONENT(LevelCareer11, "LevelCareer11") {
    type.Base<game::CareerLevelScript>();
}
