/*
 * Puts the referenced component into the state SetToState; Start schedules Apply by the name
 * registered below, so the two must match.
 */
#include "game/presentation/behaviours/SetBehaviourState.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void SetBehaviourState::Apply() {
    // An empty reference is skipped without effect.
    if (auto* b = Behaviour.Get()) b->SetEnabled(SetToState);
}

}  // namespace game

using game::SetBehaviourState;

KERBSIDE_COMPONENT(SetBehaviourState, "SetBehaviourState") {
    type.Field("initialWait", &SetBehaviourState::initialWait)
        .Field("SetToState", &SetBehaviourState::SetToState)
        .Field("Description", &SetBehaviourState::Description)
        .Field("Behaviour", &SetBehaviourState::Behaviour)
        .Op("Apply", &SetBehaviourState::Apply);
}
