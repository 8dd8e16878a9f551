/*
 * Drops an object onto the surface below it with a ray in the 3-D world, then one in the 2-D
 * world. PlaceMeToGround passes its own object and settings to the static Place, which works for
 * any object. When both rays hit, the 2-D result stands because it is applied last.
 */
#include "game/presentation/behaviours/PlaceToGround.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void PlaceToGround::PlaceMeToGround() {
    Place(*gameObject(), Y_Offset, m_layersToConsiderGround);
}

void PlaceToGround::Place(engine::GameObject& objectToPlace, float offset, int layerMask) {
    engine::Transform& t = objectToPlace.transform();
    engine::Vector3 origin = t.position() + engine::Vector3(0, 2, 0);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, {0, -1, 0}, hit, 100.0f, layerMask)) {
        engine::Vector3 p = t.position();
        // Ground at y = 3 with the default offset gives y = 3.01; without a hit the object stays
        // put.
        t.SetPosition({p.x, hit.point.y + offset, p.z});
    }
    engine::RaycastHit2D hit2;
    // Uses the origin taken before the 3-D step moved the object.
    if (engine::Physics2D::Raycast(origin, {0, -1, 0}, hit2, 100.0f)) {
        engine::Vector3 p = t.position();
        t.SetPosition({hit2.point.x, hit2.point.y + offset, p.z});
    }
}

}  // namespace game

using game::PlaceToGround;

KERBSIDE_COMPONENT(PlaceToGround, "PlaceToGround") {
    type.Field("m_layersToConsiderGround", &PlaceToGround::m_layersToConsiderGround)
        .Field("Y_Offset", &PlaceToGround::Y_Offset)
        .Op("PlaceMeToGround", &PlaceToGround::PlaceMeToGround);
}
