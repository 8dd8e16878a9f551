/*
 * Waits out Delay in a routine begun at Start, then switches the two objects, skipping a reference
 * that is empty by then.
 */
#include "game/presentation/behaviours/ActivateDelay.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void ActivateDelay::Start() {
    StartRoutine(Run());
}

engine::Routine ActivateDelay::Run() {
    co_await engine::Wait(Delay);
    // Off comes first, so if both references name one object it ends up on.
    if (auto* off = Obj_to_De_Activate.Get()) off->SetActive(false);
    if (auto* on = Obj_to_Activate.Get()) on->SetActive(true);
}

}  // namespace game

using game::ActivateDelay;

KERBSIDE_COMPONENT(ActivateDelay, "ActivateDelay") {
    type.Field("Delay", &ActivateDelay::Delay)
        .Field("Obj_to_De_Activate", &ActivateDelay::Obj_to_De_Activate)
        .Field("Obj_to_Activate", &ActivateDelay::Obj_to_Activate);
}
