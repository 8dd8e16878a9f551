/*
 * Captures the object's position once in Start, then rebuilds the whole position from it in each
 * Update that finds a player.
 */
#include "game/presentation/cameras/CameraFollow.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void CameraFollow::Start() {
    start_ = transform().position();
}

void CameraFollow::Update() {
    // The starting z acts as an offset: start z -10 and player z 50 give 40. Without a player the
    // object stays where it is.
    if (engine::GameObject* p = Player.Get())
        transform().SetPosition({start_.x, start_.y, p->transform().position().z + start_.z});
}

}  // namespace game

using game::CameraFollow;

KERBSIDE_COMPONENT(CameraFollow, "CameraFollow") {
    type.Field("Player", &CameraFollow::Player);
}
