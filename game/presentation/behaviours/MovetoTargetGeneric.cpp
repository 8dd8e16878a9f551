/*
 * Drives a TargetBlend from Update once the initial wait has passed. Start records the pose
 * without arming the blend, so Step does nothing until StartLerp.
 */
#include "game/presentation/behaviours/MovetoTargetGeneric.h"

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void MovetoTargetGeneric::Start() {
    blend_.initialPos = transform().position();
    blend_.initialRot = transform().rotation();
    blend_.t = 0;
    Invoke("StartLerp", initialWait);
}

void MovetoTargetGeneric::StartLerp() {
    // Takes the pose again, so movement during the wait is kept; calling it mid-glide restarts
    // from the current place with the full time.
    blend_.Begin(transform());
}

void MovetoTargetGeneric::Update() {
    if (auto* t = target.Get())
        blend_.Step(transform(), t->transform(), engine::Time::deltaTime(), timeToLerp,
                    AdoptRotation);
}

}  // namespace game

using game::MovetoTargetGeneric;

KERBSIDE_COMPONENT(MovetoTargetGeneric, "MovetoTargetGeneric") {
    type.Field("target", &MovetoTargetGeneric::target)
        .Field("AdoptRotation", &MovetoTargetGeneric::AdoptRotation)
        .Field("initialWait", &MovetoTargetGeneric::initialWait)
        .Field("timeToLerp", &MovetoTargetGeneric::timeToLerp)
        .Op("StartLerp", &MovetoTargetGeneric::StartLerp);
}
