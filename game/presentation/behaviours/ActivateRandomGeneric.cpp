/*
 * Draws a random child index once at Awake and hands it to ChildSwitch, which turns the other
 * children off and ignores an index outside the range.
 */
#include "game/presentation/behaviours/ActivateRandomGeneric.h"

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/presentation/behaviours/ChildSwitch.h"

namespace game {

void ActivateRandomGeneric::Awake() {
    rand_ = engine::Engine::Current().random().Range(0, transform().childCount());
    ChildSwitch::ActivateOnly(*gameObject(), rand_);
}

}  // namespace game

using game::ActivateRandomGeneric;

KERBSIDE_COMPONENT(ActivateRandomGeneric, "ActivateRandomGeneric") {}
