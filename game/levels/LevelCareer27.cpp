/*
 * Runs level 22's behaviour on a row that shows the hit counter from the start. Of the two
 * registered hurdles, the code here switches only Hurdle_B.
 */
#include "game/levels/LevelCareer27.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer27::LevelCareer27()
    : LevelCareer22(LevelRow{.traffic = LevelRow::Traffic::Never,
                             .holdStopTriggers = true,
                             .checkPoints = true,
                             .hitCounter = LevelRow::HitCounter::Shown,
                             .failReason = LevelRow::FailReason::PoliceAlert,
                             .createOnFirstActivationOnly = true}) {}

void LevelCareer27::OnPickUpComplete() {
    // This override replaces the inherited pick-up step, so it must call it; Hurdle_B comes out
    // after that.
    LevelCareer22::OnPickUpComplete();
    engine::SetActiveIfAlive(Hurdle_B, true);
}

}  // namespace game

using game::LevelCareer27;

KERBSIDE_COMPONENT(LevelCareer27, "LevelCareer27") {
    type.Base<game::LevelCareer22>()
        .Field("Hurdle_A", &LevelCareer27::Hurdle_A)
        .Field("Hurdle_B", &LevelCareer27::Hurdle_B);
}
