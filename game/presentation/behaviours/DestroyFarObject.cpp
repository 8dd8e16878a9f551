/*
 * Measures the distance to the player on each Update and switches myRoot off beyond the limit. The
 * traffic count is lowered in OnDisable instead, so a car that goes off for another reason gives
 * up its place too.
 */
#include "game/presentation/behaviours/DestroyFarObject.h"

#include "engine/core/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/AIContoller.h"

namespace game {

void DestroyFarObject::Update() {
    if (isAuto) return;
    AIContoller* traffic = AIContoller::Instance();
    engine::GameObject* player = traffic ? traffic->player.Get() : nullptr;
    if (!player) return;
    float d = engine::Vector3::Distance(gameObject()->transform().position(),
                                        player->transform().position());
    if (d > clearDistance) engine::SetActiveIfAlive(myRoot, false);
}

void DestroyFarObject::OnDisable() {
    AIContoller* traffic = AIContoller::Instance();
    // The count stops at zero, even if more cars go off than were counted.
    if (traffic && traffic->currentVehicles > 0) traffic->currentVehicles -= 1;
}

}  // namespace game

using game::DestroyFarObject;

KERBSIDE_COMPONENT(DestroyFarObject, "DestroyFarObject") {
    type.Field("clearDistance", &DestroyFarObject::clearDistance)
        .Field("myRoot", &DestroyFarObject::myRoot)
        .Field("isAuto", &DestroyFarObject::isAuto)
        .Field("myBody", &DestroyFarObject::myBody);
}
