/*
 * Passes drag movement on a touch area to the orbit camera, which Start looks up once through the
 * game manager.
 */
#include "game/presentation/cameras/CameraDragPad.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "packages/cameras/OrbitCamera.h"

namespace game {

void CameraDragPad::Start() {
    GameManager* gm = ReferenceManager::CurrentGameManager();
    if (gm && gm->OrbitCamera)
        orbit_ = gm->OrbitCamera->GetComponentInChildren<packages::OrbitCamera>(true);
}

void CameraDragPad::OnDrag(engine::PointerEventData& e) {
    isPressing = true;
    // If no camera was found at start, a drag only sets isPressing.
    if (packages::OrbitCamera* o = orbit_.Get()) o->OnDrag(e.delta.x, e.delta.y);
}

}  // namespace game

using game::CameraDragPad;

KERBSIDE_COMPONENT(CameraDragPad, "CameraDragPad") {}
