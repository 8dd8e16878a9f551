#pragma once
#include "engine/object/Component.h"

namespace engine {

// Fades and locks a whole subtree of interface elements at once: alpha
// multiplies every element below, interactable false makes the selectables
// below refuse presses, blocksRaycasts false lets pointers pass through.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
