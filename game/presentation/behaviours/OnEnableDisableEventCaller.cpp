/*
 * Registers the component and both of its events by name; the invoking itself happens in the
 * class's inline lifecycle methods.
 */
#include "game/presentation/behaviours/OnEnableDisableEventCaller.h"

#include "engine/reflect/TypeBuilder.h"

using game::OnEnableDisableEventCaller;

KERBSIDE_COMPONENT(OnEnableDisableEventCaller, "OnEnableDisableEventCaller") {
    type.Field("OnEnableEvent", &OnEnableDisableEventCaller::OnEnableEvent)
        .Field("OnDisableEvent", &OnEnableDisableEventCaller::OnDisableEvent);
}
