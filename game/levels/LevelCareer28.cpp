/*
 * Extends the race base to a second opponent by overriding its hooks. The two smoke hooks call the
 * base first and then repeat the step for Opponent_B, while the other hooks are written out here
 * without a base call.
 */
#include "game/levels/LevelCareer28.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/vehicle/VehicleTrigger.h"

namespace game {

LevelCareer28::LevelCareer28()
    : RaceLevel(LevelRow{.traffic = LevelRow::Traffic::Never,
                         .checkPoints = true,
                         .completion = LevelRow::Completion::Celebration,
                         .failReason = LevelRow::FailReason::RaceLost,
                         .createOnFirstActivationOnly = true}) {}

std::vector<engine::GameObject*> LevelCareer28::Opponents() {
    // The list has two entries in the order A, B; an unset reference gives a null one.
    return {Opponent_A.Get(), Opponent_B.Get()};
}

void LevelCareer28::RegisterOn(VehicleTrigger& trigger) {
    trigger.LevelCareer28 = this;
}

void LevelCareer28::TakeEngineSmoke() {
    RaceLevel::TakeEngineSmoke();
    // ShowEngineSmoke depends on this reference, so the smoke has to be taken before it can be
    // shown.
    Opponent_B_EngineSmoke = EngineSmokeOf(Opponent_B.Get());
}

void LevelCareer28::ShowEngineSmoke() {
    RaceLevel::ShowEngineSmoke();
    engine::SetActiveIfAlive(Opponent_B_EngineSmoke, true);
}

void LevelCareer28::BeforeOpponentsSetOff() {
    // Both shown afresh for the start.
    engine::SetActiveIfAlive(Opponent_A, false);
    engine::SetActiveIfAlive(Opponent_B, false);
    // Switching on an object that is already on would not restart it, so both went off first.
    engine::SetActiveIfAlive(Opponent_A, true);
    engine::SetActiveIfAlive(Opponent_B, true);
}

void LevelCareer28::ClearTheStart() {
    engine::SetActiveIfAlive(HappyPassengers_Start, false);
}

}  // namespace game

using game::LevelCareer28;

KERBSIDE_COMPONENT(LevelCareer28, "LevelCareer28") {
    type.Base<game::RaceLevel>()
        .Field("Opponent_B", &LevelCareer28::Opponent_B)
        .Field("HappyPassengers_Start", &LevelCareer28::HappyPassengers_Start);
}
