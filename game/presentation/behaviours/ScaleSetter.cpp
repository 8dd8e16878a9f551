/*
 * Resets the object's local scale to one and registers that operation by name, so reflection can
 * reach it.
 */
#include "game/presentation/behaviours/ScaleSetter.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void ScaleSetter::SetScaleToOne() {
    transform().SetLocalScale(engine::Vector3::One());
}

}  // namespace game

using game::ScaleSetter;

KERBSIDE_COMPONENT(ScaleSetter, "ScaleSetter") {
    type.Op("SetScaleToOne", &ScaleSetter::SetScaleToOne);
}
