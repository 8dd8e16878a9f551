/*
 * Registers the component for reflection and exposes Index by name.
 */
#include "game/presentation/behaviours/ObjectIndex.h"

#include "engine/reflect/TypeBuilder.h"

using game::ObjectIndex;

KERBSIDE_COMPONENT(ObjectIndex, "ObjectIndex") {
    type.Field("Index", &ObjectIndex::Index);
}
