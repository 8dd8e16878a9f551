/*
 * Static front for the current physics world: calls are passed to its WorldImpl, with vectors
 * converted for gravity. No state is kept here, so settings such as gravity and ignored layers
 * belong to the world and not to this class.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {
namespace {
// Looked up anew on each call and not cached, so callers follow whichever world is current.
physics_internal::WorldImpl& World() {
    return PhysicsWorld::Current().impl();
}
}  // namespace

Vector3 Physics::gravity() {
    return physics_internal::FromBt(World().gravity());
}
void Physics::SetGravity(const Vector3& g) {
    World().SetGravity(physics_internal::ToBt(g));
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    World().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // The world answers the opposite question, whether the layers do collide, hence the negation.
    return !World().LayersCollide(a, b);
}

bool Physics::queriesHitTriggers() {
    return World().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool value) {
    World().queriesHitTriggers = value;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return World().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // The null hit pointer asks for a plain yes or no.
    return World().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return World().OverlapSphere(center, radius, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    // The two closing flags are the reverse of those in SphereCastAll: here only the nearest hit
    // is wanted, without colliders overlapped at the start.
    auto hits = World().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers,
                                   false, true);
    // On a miss the caller's hit is left as it was, so it may be read only after a true result.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius,
                                               const Vector3& direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction triggers) {
    // Keeps the colliders already overlapped at the start and returns the whole list.
    return World().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, true,
                              false);
}

}  // namespace engine
