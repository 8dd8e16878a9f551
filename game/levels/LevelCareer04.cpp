/*
 * Configures a career level by two row flags, passengers at the intro's end and a held pick-up
 * trigger, without overriding anything.
 */
#include "game/levels/LevelCareer04.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer04::LevelCareer04()
    : CareerLevelScript(LevelRow{.levelPassengersAtIntroEnd = true, .holdPickUpTrigger = true}) {}

}  // namespace game

using game::LevelCareer04;

KERBSIDE_COMPONENT(LevelCareer04, "LevelCareer04") {
    type.Base<game::CareerLevelScript>();
}
