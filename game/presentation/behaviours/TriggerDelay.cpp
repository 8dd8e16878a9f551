/*
 * Starts two independent routines, one for the optional fade and one for the event, each with its
 * own wait.
 */
#include "game/presentation/behaviours/TriggerDelay.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/presentation/Fade.h"

namespace game {

void TriggerDelay::Start() {
    // With Delay at 1, the fade comes at 0.75 s and the event at 1 s.
    if (doFade) StartRoutine(FadeAt(Delay - 0.25f));
    StartRoutine(FireAt(Delay));
}

engine::Routine TriggerDelay::FadeAt(float seconds) {
    co_await engine::Wait(seconds);
    // Looked up after the wait; without a fader the event still fires.
    if (Fade* f = Fade::Instance()) f->TriggerFadeInOut();
}

engine::Routine TriggerDelay::FireAt(float seconds) {
    co_await engine::Wait(seconds);
    TriggerFunction.Invoke();
}

}  // namespace game

using game::TriggerDelay;

KERBSIDE_COMPONENT(TriggerDelay, "TriggerDelay") {
    type.Field("Delay", &TriggerDelay::Delay)
        .Field("doFade", &TriggerDelay::doFade)
        .Field("TriggerFunction", &TriggerDelay::TriggerFunction);
}
