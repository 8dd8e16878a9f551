/*
 * Configures a career level purely by its row: traffic and passengers both wait for the intro's
 * end, and the pick-up trigger is held back.
 */
#include "game/levels/LevelCareer05.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer05::LevelCareer05()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd,
                                 .levelPassengersAtIntroEnd = true,
                                 .holdPickUpTrigger = true}) {}

}  // namespace game

using game::LevelCareer05;

KERBSIDE_COMPONENT(LevelCareer05, "LevelCareer05") {
    type.Base<game::CareerLevelScript>();
}
