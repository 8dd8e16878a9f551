/*
 * Destroys the object this component sits on; DestroyNow is registered under the same name that
 * Start passes to Invoke.
 */
#include "game/presentation/behaviours/DestroyObject.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"

namespace game {

void DestroyObject::DestroyNow() {
    engine::Destroy(gameObject());
}

}  // namespace game

using game::DestroyObject;

KERBSIDE_COMPONENT(DestroyObject, "DestroyObject") {
    type.Field("time", &DestroyObject::time).Op("DestroyNow", &DestroyObject::DestroyNow);
}
