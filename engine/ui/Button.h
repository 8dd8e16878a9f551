#pragma once
#include "engine/event/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A button: a press and release over it calls onClick (bindings from scene
// data first, then listeners added in code), unless it is not interactable.
// Listeners added with onClick.AddListener stay until RemoveAllListeners.
class Button : public Selectable {
public:
    Event onClick;
    // The way back of its panel: Escape and a pad's B press it when it can
    // be reached (see FocusNavigator).
    bool isCancel = false;

    // Clicks it from code (keyboard shortcuts), if interactable.
    void Press();

    unsigned HandledPointerEvents() const override { return kDown | kUp | kClick; }
    void OnPointerClick(PointerEventData&) override { Press(); }
};

}  // namespace engine
