/*
 * Flips the referenced object's active state whenever the registered operation is called.
 */
#include "game/presentation/behaviours/ToggleObject.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void ToggleObject::ToggleTheObject() {
    // An object under an inactive parent counts as off, so it gets SetActive(true).
    if (auto* o = ObjectToToggle.Get()) o->SetActive(!o->activeInHierarchy());
}

}  // namespace game

using game::ToggleObject;

KERBSIDE_COMPONENT(ToggleObject, "ToggleObject") {
    type.Field("ObjectToToggle", &ToggleObject::ObjectToToggle)
        .Op("ToggleTheObject", &ToggleObject::ToggleTheObject);
}
