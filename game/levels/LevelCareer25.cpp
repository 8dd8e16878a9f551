/*
 * Sets up a tow that also counts check points. The object hidden when the intro ends is the same
 * one WayToGarage returns to the tow base, so hiding and opening the way act on a single
 * reference.
 */
#include "game/levels/LevelCareer25.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

LevelCareer25::LevelCareer25()
    : VehicleTowLevel(LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd,
                               .checkPoints = true,
                               .completion = LevelRow::Completion::FinishRoutine,
                               .createOnFirstActivationOnly = true}) {}

void LevelCareer25::OnIntroEnded() {
    // The check points wait for the tow.
    engine::SetActiveIfAlive(AfterPickUpCheckPoinInd, false);
}

}  // namespace game

using game::LevelCareer25;

KERBSIDE_COMPONENT(LevelCareer25, "LevelCareer25") {
    type.Base<game::VehicleTowLevel>();
}
