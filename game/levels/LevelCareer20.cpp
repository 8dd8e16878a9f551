/*
 * Sets up a race through check points with no traffic. The constructor hands its row to the race
 * base, and RegisterOn gives the vehicle's trigger a pointer back to this script. SetRaceWon reads
 * two shared static counters.
 */
#include "game/levels/LevelCareer20.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/VehicleTrigger.h"

namespace game {

LevelCareer20::LevelCareer20()
    : RaceLevel(LevelRow{.traffic = LevelRow::Traffic::Never,
                         .checkPoints = true,
                         .completion = LevelRow::Completion::Celebration,
                         .failReason = LevelRow::FailReason::RaceLost,
                         .createOnFirstActivationOnly = true}) {}

void LevelCareer20::SetRaceWon() {
    // This can only raise RaceWon: with 4 of 5 check points taken the call leaves it as it was.
    if (StaticVariables::currentCheckPoints == StaticVariables::totalCheckPoints) RaceWon = true;
}

void LevelCareer20::RegisterOn(VehicleTrigger& trigger) {
    trigger.LevelCareer20 = this;
}

}  // namespace game

using game::LevelCareer20;

KERBSIDE_COMPONENT(LevelCareer20, "LevelCareer20") {
    type.Base<game::RaceLevel>().Op("SetRaceWon", &LevelCareer20::SetRaceWon);
}
