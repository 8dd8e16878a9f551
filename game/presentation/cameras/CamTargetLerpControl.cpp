/*
 * Moves its object toward a target through a blend that keeps the progress. Start records the
 * initial pose, TriggerLerpTo sets the target and begins the blend, and Update steps it with the
 * frame time.
 */
#include "game/presentation/cameras/CamTargetLerpControl.h"

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void CamTargetLerpControl::Start() {
    blend_.initialPos = transform().position();
    blend_.initialRot = transform().rotation();
}

void CamTargetLerpControl::TriggerLerpTo(engine::GameObject* NewTarget) {
    // With a null target, Update has nothing to step toward.
    target = NewTarget;
    blend_.Begin(transform());
}

void CamTargetLerpControl::Update() {
    // Called even when no blend was triggered, so blend_ decides whether to move.
    if (engine::GameObject* t = target.Get())
        blend_.Step(transform(), t->transform(), engine::Time::deltaTime(), timeToLerp,
                    AdoptRotation);
}

}  // namespace game

using game::CamTargetLerpControl;

KERBSIDE_COMPONENT(CamTargetLerpControl, "CamTargetLerpControl") {
    type.Field("target", &CamTargetLerpControl::target)
        .Field("AdoptRotation", &CamTargetLerpControl::AdoptRotation)
        .Field("timeToLerp", &CamTargetLerpControl::timeToLerp)
        .Op("TriggerLerpTo", &CamTargetLerpControl::TriggerLerpTo);
}
