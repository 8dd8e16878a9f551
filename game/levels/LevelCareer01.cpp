/*
 * Configures a career level with one row entry, achievement 0, and leaves the run to
 * CareerLevelScript.
 */
#include "game/levels/LevelCareer01.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer01::LevelCareer01() : CareerLevelScript(LevelRow{.achievement = 0}) {}

}  // namespace game

using game::LevelCareer01;

KERBSIDE_COMPONENT(LevelCareer01, "LevelCareer01") {
    type.Base<game::CareerLevelScript>();
}
