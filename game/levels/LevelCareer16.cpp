/*
 * Configures a career level by its row alone, with traffic at the intro's end and the pick-up
 * trigger held back.
 */
#include "game/levels/LevelCareer16.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer16::LevelCareer16()
    : CareerLevelScript(
          LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd, .holdPickUpTrigger = true}) {}

}  // namespace game

using game::LevelCareer16;

KERBSIDE_COMPONENT(LevelCareer16, "LevelCareer16") {
    type.Base<game::CareerLevelScript>();
}
