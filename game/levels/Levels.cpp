/*
 * Registers the list of level templates for reflection by name.
 */
#include "game/levels/Levels.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

using game::Levels;

KERBSIDE_COMPONENT(Levels, "Levels") {
    type.Field("LevelsPrefabs", &Levels::LevelsPrefabs);
}
