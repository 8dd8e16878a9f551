/*
 * Drives a TargetBlend from this object towards a target and raises events around it. A trigger,
 * called directly or by Start after initialWait, begins the blend from the current transform;
 * Update then steps it and raises OnLerpComplete when the step reports true.
 */
#include "game/presentation/cameras/LerpToTarget.h"

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void LerpToTarget::Start() {
    if (OnStart) Invoke("TriggerLerp", initialWait);
}

void LerpToTarget::TriggerLerp() {
    if (!target) return;
    // Listeners run before Begin, so a listener that moves this object changes the pose the blend
    // starts from.
    OnLerpStart.Invoke();
    blend_.Begin(transform());
}

// The target is replaced even when NewTarget is null; TriggerLerp then returns without raising
// OnLerpStart.
void LerpToTarget::TriggerLerpTo(engine::GameObject* NewTarget) {
    target = NewTarget;
    TriggerLerp();
}

// OnLerpCancel is raised on each call, whether or not a blend was running.
void LerpToTarget::StopLerp() {
    blend_.Cancel();
    OnLerpCancel.Invoke();
}

void LerpToTarget::Update() {
    // The target's transform is passed afresh each frame. If the target goes away, stepping pauses
    // and neither complete nor cancel is raised.
    engine::GameObject* t = target.Get();
    if (t && blend_.Step(transform(), t->transform(), engine::Time::deltaTime(), timeToLerp,
                         AdoptRotation))
        OnLerpComplete.Invoke();
}

}  // namespace game

using game::LerpToTarget;

KERBSIDE_COMPONENT(LerpToTarget, "LerpToTarget") {
    type.Field("target", &LerpToTarget::target)
        .Field("OnStart", &LerpToTarget::OnStart)
        .Field("AdoptRotation", &LerpToTarget::AdoptRotation)
        .Field("initialWait", &LerpToTarget::initialWait)
        .Field("timeToLerp", &LerpToTarget::timeToLerp)
        .Field("OnLerpStart", &LerpToTarget::OnLerpStart)
        .Field("OnLerpComplete", &LerpToTarget::OnLerpComplete)
        .Field("OnLerpCancel", &LerpToTarget::OnLerpCancel)
        .Op("TriggerLerp", &LerpToTarget::TriggerLerp)
        .Op("TriggerLerpTo", &LerpToTarget::TriggerLerpTo)
        .Op("StopLerp", &LerpToTarget::StopLerp);
}
