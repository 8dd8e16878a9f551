/*
 * Configures a career level purely by its row: traffic and passengers both wait for the intro's
 * end, and the pick-up trigger is held back.
 */
#include "game/levels/LevelCareer09.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer09::LevelCareer09()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd,
                                 .levelPassengersAtIntroEnd = true,
                                 .holdPickUpTrigger = true}) {}

}  // namespace game

using game::LevelCareer09;

KERBSIDE_COMPONENT(LevelCareer09, "LevelCareer09") {
    type.Base<game::CareerLevelScript>();
}
