/*
 * Configures a career level whose row brings in its passengers at the intro's end;
 * CareerLevelScript does the rest.
 */
#include "game/levels/LevelCareer02.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer02::LevelCareer02() : CareerLevelScript(LevelRow{.levelPassengersAtIntroEnd = true}) {}

}  // namespace game

using game::LevelCareer02;

KERBSIDE_COMPONENT(LevelCareer02, "LevelCareer02") {
    type.Base<game::CareerLevelScript>();
}
