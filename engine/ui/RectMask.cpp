/*
 * Registers RectMask for reflection under its name, without fields.
 */
#include "engine/ui/RectMask.h"

#include "engine/reflect/TypeBuilder.h"

KERBSIDE_COMPONENT(engine::RectMask, "RectMask") {}
