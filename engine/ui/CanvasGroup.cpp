/*
 * Exposes the group's fields to reflection by name; the component only holds values and does no
 * fading or locking itself.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/reflect/TypeBuilder.h"

KERBSIDE_COMPONENT(engine::CanvasGroup, "CanvasGroup") {
    type.Field("alpha", &engine::CanvasGroup::alpha)
        .Field("interactable", &engine::CanvasGroup::interactable)
        .Field("blocksRaycasts", &engine::CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &engine::CanvasGroup::ignoreParentGroups);
}
