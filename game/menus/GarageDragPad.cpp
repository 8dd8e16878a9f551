/*
 * Passes the x and y delta of each drag event to the orbit camera, and does nothing when there is
 * no camera.
 */
#include "game/menus/GarageDragPad.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/PointerEventData.h"
#include "packages/cameras/OrbitCamera.h"

namespace game {

void GarageDragPad::OnDrag(engine::PointerEventData& e) {
    if (packages::OrbitCamera* o = orbit.Get()) o->OnDrag(e.delta.x, e.delta.y);
}

}  // namespace game

using game::GarageDragPad;

KERBSIDE_COMPONENT(GarageDragPad, "GarageDragPad") {
    type.Field("orbit", &GarageDragPad::orbit);
}
