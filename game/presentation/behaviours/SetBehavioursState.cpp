/*
 * Sets the enabled state of a list of components. Apply, scheduled by Start, passes the stored
 * SetToState, while SetBehavioursMethod takes the state from its caller.
 */
#include "game/presentation/behaviours/SetBehavioursState.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void SetBehavioursState::SetBehavioursMethod(bool state) {
    // Entries that resolve to null are skipped, so the rest still switch.
    for (auto& b : Behaviours)
        if (auto* c = b.Get()) c->SetEnabled(state);
}

}  // namespace game

using game::SetBehavioursState;

KERBSIDE_COMPONENT(SetBehavioursState, "SetBehavioursState") {
    type.Field("initialWait", &SetBehavioursState::initialWait)
        .Field("SetToState", &SetBehavioursState::SetToState)
        .Field("Description", &SetBehavioursState::Description)
        .Field("Behaviours", &SetBehavioursState::Behaviours)
        .Op("Apply", &SetBehavioursState::Apply)
        .Op("SetBehavioursMethod", &SetBehavioursState::SetBehavioursMethod);
}
