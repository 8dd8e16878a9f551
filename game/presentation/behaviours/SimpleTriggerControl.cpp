/*
 * Registers the fadeless trigger with TriggerControl as its reflected base.
 */
#include "game/presentation/behaviours/SimpleTriggerControl.h"

#include "engine/reflect/TypeBuilder.h"

KERBSIDE_COMPONENT(game::SimpleTriggerControl, "SimpleTriggerControl") {
    type.Base<game::TriggerControl>();
}
