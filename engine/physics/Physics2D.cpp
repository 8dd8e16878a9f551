#include "engine/physics/Physics2D.h"

namespace engine {

bool Physics2D::Raycast(const Vector3&, const Vector3&, RaycastHit2D& hit, float, int) {
    // No 2-D colliders exist, so nothing can be hit.
    hit = {};
    return false;
}

}  // namespace engine
