/*
 * Draws one child index at random when the object awakes and passes it to ChildSwitch, which makes
 * that hurdle group the level's.
 */
#include "game/levels/ActivateRandomHurdles.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/presentation/behaviours/ChildSwitch.h"

namespace game {

void ActivateRandomHurdles::Awake() {
    int count = transform().childCount();
    if (count == 0) {
        engine::Log::Error("ActivateRandomHurdles on '" + gameObject()->Path() +
                           "' has no hurdle groups to choose from");
        return;
    }
    // With 3 groups the index must be 0, 1 or 2. The empty case has returned above, so the range
    // holds at least one.
    rand = engine::Engine::Current().random().Range(0, count);
    ChildSwitch::ActivateOnly(*gameObject(), rand);
}

}  // namespace game

using game::ActivateRandomHurdles;

KERBSIDE_COMPONENT(ActivateRandomHurdles, "ActivateRandomHurdles") {
    type.Field("rand", &ActivateRandomHurdles::rand);
}
