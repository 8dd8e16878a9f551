/*
 * Switches all children of an object off, and optionally one back on by index.
 */
#include "game/presentation/behaviours/ChildSwitch.h"

#include "engine/object/GameObject.h"

namespace game {

void ChildSwitch::DeactivateAll(engine::GameObject& parent) {
    // Copy: a child's disable call may reparent things.
    auto children = parent.transform().children();
    for (engine::GameObject* c : children) c->SetActive(false);
}

void ChildSwitch::ActivateOnly(engine::GameObject& parent, int index) {
    DeactivateAll(parent);
    // Tested after the switch-off, because disabling children may have changed how many there are.
    if (index >= 0 && index < parent.transform().childCount())
        parent.transform().GetChild(index)->SetActive(true);
}

}  // namespace game
