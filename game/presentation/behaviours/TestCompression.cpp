/*
 * Registers an empty component by name, without fields or operations.
 */
#include "game/presentation/behaviours/TestCompression.h"

#include "engine/reflect/TypeBuilder.h"

KERBSIDE_COMPONENT(game::TestCompression, "TestCompression") {}
