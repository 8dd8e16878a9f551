/*
 * Supplies the row for a tow level with traffic from the intro's end, and registers Finish, the
 * object WayToGarage returns to the tow base.
 */
#include "game/levels/LevelCareer23.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer23::LevelCareer23()
    : VehicleTowLevel(LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd,
                               .completion = LevelRow::Completion::FinishRoutine,
                               .createOnFirstActivationOnly = true}) {}

}  // namespace game

using game::LevelCareer23;

KERBSIDE_COMPONENT(LevelCareer23, "LevelCareer23") {
    type.Base<game::VehicleTowLevel>().Field("Finish", &LevelCareer23::Finish);
}
