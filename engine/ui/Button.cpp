/*
 * Pointer clicks and calls from code both go through Press, which drops them unless the button is
 * active, enabled and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::Button, "Button") {
    type.Base<engine::Selectable>()
        .Field("onClick", &engine::Button::onClick)
        .Field("isCancel", &engine::Button::isCancel)
        .Op("Press", &engine::Button::Press);
}
