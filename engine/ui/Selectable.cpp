/*
 * Tracks how many pointers hold the element and turns that, with the interactable state, into a
 * tint on its graphic. Each event and lifecycle method updates the count if needed, then calls
 * RefreshTint, which works the colour out anew.
 */
#include "engine/ui/Selectable.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const GameObject* o = gameObject(); o; o = o->transform().parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
            // A group's own switch is tested before ignoreParentGroups ends the walk, so it counts
            // even when groups above are ignored.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) g = GetComponent<Graphic>();
    if (!g) return;
    // Being switched off wins over being pressed.
    g->SetTint(!IsInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor);
}

void Selectable::OnEnable() {
    RefreshTint();
}

void Selectable::OnDisable() {
    // Forgets held pointers, so the element does not come back looking pressed.
    pressed_ = 0;
    RefreshTint();
}

// Canvas groups and the flag may change from anywhere; the tint follows once a frame.
void Selectable::LateUpdate() {
    RefreshTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    ++pressed_;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // A release may arrive for a press that was refused or cleared by OnDisable, so the count must
    // not go below zero.
    if (pressed_ > 0) --pressed_;
    RefreshTint();
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::Selectable, "Selectable") {
    type.Field("interactable", &engine::Selectable::interactable)
        .Field("targetGraphic", &engine::Selectable::targetGraphic)
        .Field("normalColor", &engine::Selectable::normalColor)
        .Field("pressedColor", &engine::Selectable::pressedColor)
        .Field("disabledColor", &engine::Selectable::disabledColor);
}
