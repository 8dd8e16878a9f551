/*
 * Configures a career level with one row entry, achievement 3, and leaves the run to
 * CareerLevelScript.
 */
#include "game/levels/LevelCareer03.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer03::LevelCareer03() : CareerLevelScript(LevelRow{.achievement = 3}) {}

}  // namespace game

using game::LevelCareer03;

KERBSIDE_COMPONENT(LevelCareer03, "LevelCareer03") {
    type.Base<game::CareerLevelScript>();
}
