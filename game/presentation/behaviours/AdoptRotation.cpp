/*
 * Copies the reference's rotation in LateUpdate, so turns made in the same frame's Update calls
 * are included; an empty reference changes nothing.
 */
#include "game/presentation/behaviours/AdoptRotation.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void AdoptRotation::LateUpdate() {
    if (auto* ref = ReferenceTransform.Get()) transform().SetRotation(ref->transform().rotation());
}

}  // namespace game

using game::AdoptRotation;

KERBSIDE_COMPONENT(AdoptRotation, "AdoptRotation") {
    type.Field("ReferenceTransform", &AdoptRotation::ReferenceTransform);
}
