/*
 * Runs the physics world on top of Bullet: it keeps a record for each body, collider, joint and
 * vehicle, builds the Bullet objects from those records, and moves poses both ways between them
 * and the scene's transforms. Joining, leaving and changed settings mostly just mark records;
 * Flush then sets up colliders first and rebuilds bodies after them. Step flushes, takes in poses
 * moved by code, checks joints and vehicles, simulates, writes poses back and sends the contact
 * calls last. Rays, sphere casts and sphere overlaps sync first and then run Bullet callbacks that
 * share one filter. Each Bullet object's user pointer names an Actor inside a record, which is how
 * pair rules and query hits find their way back to components.
 */
#include "engine/physics/internal/WorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/VehicleRaycaster.h"

namespace engine::physics_internal {
namespace {

constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
// Floor for half extents, radii and wheel radii, so a size or scale of zero still gives Bullet a
// shape with some thickness.
constexpr float kMinExtent = 0.001f;
// Longest ray or sweep. An infinite distance is cut to this, since origin plus direction times
// infinity would not be a usable end point.
constexpr float kMaxQueryDistance = 100000.0f;
// Bullet's filter groups are not used for pairs (our own filter decides);
// queries test against these.
constexpr int kGroup = 1;
constexpr int kMask = -1;
// Bullet's default ray test against boxes loses centimetres on big boxes (a
// ground slab); the GJK cast is exact enough at any size.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// Null for an object without a user pointer, such as the temporary probes of the overlap tests.
// Callers take null as "not one of ours" and leave the object out.
const Actor* ActorOf(const btCollisionObject* o) {
    return o ? static_cast<const Actor*>(o->getUserPointer()) : nullptr;
}

// Mirrored objects have negative scales. Shape sizes must be positive, so the sign is dropped
// before they are worked out.
Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float MaxComponent(const Vector3& v) {
    return std::max({v.x, v.y, v.z});
}

// Where a collider's shape sits in the world, from its transform and centre.
btTransform ShapeWorldPose(const Collider& c, const Vector3& center) {
    // The centre is scaled first and rotated after: with scale (2, 1, 1) and centre (1, 0, 0) the
    // shape sits 2 units along the object's own x axis. The pose itself carries no scale, because
    // BuildShape has already worked the scale into the shape.
    const Transform& t = c.gameObject()->transform();
    Quaternion r = t.rotation();
    Vector3 p = t.position() + r * Vector3::Scale(t.lossyScale(), center);
    return ToBt(p, r);
}

// The character capsule is always upright; its centre ignores rotation.
btTransform CharacterPose(const CharacterController& c) {
    const Transform& t = c.gameObject()->transform();
    Vector3 p = t.position() + Vector3::Scale(t.lossyScale(), c.center());
    return btTransform(btQuaternion::getIdentity(), ToBt(p));
}

// An explicit choice by the caller wins. Any other value falls back to the world's own
// queriesHitTriggers setting, passed in as global.
bool WantsTriggers(QueryTriggerInteraction q, bool global) {
    if (q == QueryTriggerInteraction::Ignore) return false;
    if (q == QueryTriggerInteraction::Collide) return true;
    return global;
}

bool InMask(int mask, int layer) {
    // The range is tested first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. Mask 5 (binary 101) lets layers 0 and 2 through and refuses layer 1; a
    // layer outside 0..31 is refused by every mask.
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) >> layer) & 1u;
}

// ---- Bullet plumbing ------------------------------------------------------

class Dispatcher : public btCollisionDispatcher {
public:
    // Carries the world along, because NearCallback is a plain function and gets nothing but the
    // dispatcher to reach the pair rules with.
    Dispatcher(btCollisionConfiguration* config, WorldImpl& world)
        : btCollisionDispatcher(config), world_(world) {}
    WorldImpl& world() const { return world_; }

private:
    WorldImpl& world_;
};

// Pairs our rules refuse get no contacts; points left from before are dropped
// so that neither the solver nor the contact calls see them.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    // This cast holds because the callback is set only on the Dispatcher that WorldImpl's
    // constructor makes.
    auto& d = static_cast<Dispatcher&>(dispatcher);
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!d.world().PairAllowed(*a, *b)) {
        // The algorithm is null until Bullet has worked on the pair once, so a pair refused from
        // the start has no points to drop. It is there when a pair touched earlier and is refused
        // now, for example after its layers were told to ignore each other.
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int k = 0; k < manifolds.size(); ++k) manifolds[k]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's own box update visits every object to pass over the sleeping
// ones, the city's thousands among them; this one visits only those that may
// be awake, in the same order, and updates the same boxes.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* config, WorldImpl& world)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), world_(world) {}

    void updateAabbs() override {
        // The list is a member so that its memory is reused from step to step. Sleeping objects
        // are missing from it, which is why code that moves one must call updateSingleAabb itself.
        world_.AwakeObjects(awake_);
        for (btCollisionObject* o : awake_)
            if (getForceUpdateAllAabbs() || o->isActive()) updateSingleAabb(o);
    }

    // Bullet's own looks at every collision object of the city for the few
    // kinematic bodies; ours looks at the bodies alone. Each body's save
    // stands by itself, so the order does not matter.
    void saveKinematicState(btScalar timeStep) override {
        // Saving compares a kinematic body's pose with the one saved before and derives its
        // velocity from the difference. A MovePosition target relies on this: Step sets only the
        // world transform, and without the save the body would push others as if it stood still.
        world_.Bodies(bodies_);
        for (btRigidBody* b : bodies_)
            if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject())
                b->saveKinematicState(timeStep);
    }

private:
    WorldImpl& world_;
    std::vector<btCollisionObject*> awake_;
    std::vector<btRigidBody*> bodies_;
};

// Asked when two boxes begin to overlap; a refused pair never enters the pair cache and costs
// nothing afterwards. Only what cannot change while both objects stay set up is decided here.
// Layers, hierarchy and kinematic mode can change during an overlap, so they are left to
// PairAllowed, which NearCallback asks again whenever it handles the pair.
class OverlapFilter : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(WorldImpl& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        if (!a || !b) return false;
        return world_.BroadphasePairAllowed(*a, *b);
    }

private:
    WorldImpl& world_;
};

// Query filters shared by rays, sweeps and overlaps.
struct QueryFilter {
    // The queries fill this struct with a brace list in declaration order (world, mask, triggers,
    // hierarchy, object, layer), so moving a field silently changes what they pass.
    const WorldImpl* world = nullptr;
    int mask = -1;
    bool triggers = true;
    // Leaves out everything in this object's hierarchy (character moves).
    const GameObject* ignoreHierarchy = nullptr;
    const btCollisionObject* ignoreObject = nullptr;
    // Solids only, and only those this layer collides with (character moves).
    int collideLayer = -1;

    // The early test, made before any geometry is looked at. A body passes whatever its layer,
    // because each of its colliders may sit on an object with a layer of its own; ColliderPasses
    // decides once the child that was hit is known.
    bool ObjectPasses(const btCollisionObject* o) const {
        if (o == ignoreObject) return false;
        const Actor* a = ActorOf(o);
        if (!a) return false;
        if (a->kind == ActorKind::Trigger && !triggers) return false;
        return true;
    }
    // The final test on one collider, using the layer of the collider's own object. This differs
    // from LayerOf, which gives all of a body's contacts the layer of the Rigidbody's object.
    bool ColliderPasses(const Collider* c, const ColliderRec* rec) const {
        if (!c || !rec) return false;
        if (rec->trigger && !triggers) return false;
        int layer = c->gameObject()->layer;
        if (!InMask(mask, layer)) return false;
        // A collideLayer of -1 switches this rule off. Character moves set it, so a capsule passes
        // through the layers its own layer ignores.
        if (collideLayer >= 0 && !world->LayersCollide(collideLayer, layer)) return false;
        if (ignoreHierarchy && c->gameObject()->transform().IsChildOf(*ignoreHierarchy))
            return false;
        return true;
    }
};

// Miss and Hit are final answers. NotABox means nothing was tested and the caller must let Bullet
// test the shape.
enum class BoxRay { NotABox, Miss, Hit };

// A ray against a standalone box, exactly. Bullet's convex ray casts lose
// centimetres on large boxes (a ground slab) and now and then miss them,
// and wheels stand on these rays. A ray that starts inside misses.
BoxRay RayBox(const btCollisionObject* o, const btVector3& from, const btVector3& to,
              float& fraction, btVector3& normal) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return BoxRay::NotABox;
    // Bullet keeps a box shrunk by its collision margin. Adding the margin back gives the size the
    // box was made with.
    btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    btTransform inv = o->getWorldTransform().inverse();
    // The ray is taken into the box's frame, where the faces are axis-aligned. The direction d
    // keeps its full length, so every t below is directly a fraction of the ray from 0 to 1.
    btVector3 a = inv(from), d = inv(to) - a;
    float tmin = 0, tmax = 1, sign = 0;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to this pair of faces, so dividing by d would blow up. It either
        // lies between them the whole way and this axis sets no limit, or it can never enter the
        // box.
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -h[i] || a[i] > h[i]) return BoxRay::Miss;
            continue;
        }
        // Where the ray crosses the two faces of this axis. With half extent 1, a ray from 5 to -5
        // has a = 5 and d = -10, which gives t1 = 0.6 and t2 = 0.4. They are swapped, so it enters
        // at 0.4 through the upper face and s becomes 1.
        float t1 = (-h[i] - a[i]) / d[i], t2 = (h[i] - a[i]) / d[i];
        float s = -1;  // entering through the lower face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        // The ray is inside the box only after it has entered on all axes, so the latest entry
        // counts, and its face gives the normal. On an exact tie, at an edge, the lower axis keeps
        // it.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        // It leaves through one pair of faces before entering another, or the box lies beyond
        // either end of the ray.
        if (tmin > tmax) return BoxRay::Miss;
    }
    // No entry later than 0 was found, so the ray starts inside the box or exactly on a face it is
    // heading in through.
    if (axis < 0) return BoxRay::Miss;
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    normal = o->getWorldTransform().getBasis() * local;
    fraction = tmin;
    return BoxRay::Hit;
}

// Collects ray hits from two sources: boxes are solved exactly while Bullet is still asking
// whether to test them, and other shapes come back through addSingleResult. Both end in Add, so
// filtering and duplicates follow one set of rules. Each collider appears at most once in found.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const WorldImpl& world;
    QueryFilter filter;
    // True gathers every collider along the ray, false keeps only the nearest. When gathering,
    // m_closestHitFraction is left alone, or Bullet would start to skip what lies behind the first
    // hit.
    bool all = false;
    btVector3 from, to;
    struct Found {
        ColliderRec* rec;
        float fraction;
        btVector3 normal;
    };
    std::vector<Found> found;

    RayCallback(const WorldImpl& w, const btVector3& f, const btVector3& t)
        : world(w), from(f), to(t) {
        m_flags = kRayFlags;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.ObjectPasses(o)) return false;
        float f = 1;
        btVector3 n;
        // False after a Hit does not mean the box was missed. It has been recorded already, and
        // true would let Bullet's less exact test report it a second time.
        switch (RayBox(o, from, to, f, n)) {
            case BoxRay::NotABox:
                return true;
            case BoxRay::Miss:
                return false;
            case BoxRay::Hit:
                // The callback object itself is not const; only this hook is.
                const_cast<RayCallback*>(this)->Add(o, 0, f, n);
                return false;
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound this number is the index of the child that was hit. For a mesh it is a
        // triangle, which does no harm because ColliderRecOf ignores it for standalone objects.
        // Without shape info the first child is meant.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        Add(r.m_collisionObject, child, r.m_hitFraction, n);
        return m_closestHitFraction;
    }
    void Add(const btCollisionObject* o, int child, float fraction, const btVector3& n) {
        ColliderRec* rec = world.ColliderRecOf(o, child);
        // Layers are checked here rather than earlier, because for a body only now is it known
        // which collider was hit.
        if (!rec || !filter.ColliderPasses(rec->comp, rec)) return;
        if (all) {
            // A collider can be hit more than once, a mesh by several of its triangles. Only its
            // nearest hit is kept, while two colliders of the same body stay separate entries.
            auto it = std::find_if(found.begin(), found.end(),
                                   [&](const Found& f) { return f.rec == rec; });
            if (it == found.end())
                found.push_back({rec, fraction, n});
            else if (fraction < it->fraction)
                *it = {rec, fraction, n};
            return;
        }
        if (fraction < m_closestHitFraction) {
            m_closestHitFraction = fraction;
            m_collisionObject = o;
            found.assign(1, {rec, fraction, n});
        }
    }
};

// Whether a plane across `axis` (unit length) keeps the triangle and the
// points, grown by `reach`, apart.
bool SeparatedAlong(const btVector3& axis, const btVector3* tri, const btVector3* points, int count,
                    btScalar reach) {
    // Both the triangle and the points are projected on the axis and the two ranges compared. The
    // axis must have unit length, since reach is a distance and would otherwise be measured on
    // another scale.
    btScalar t0 = axis.dot(tri[0]), t1 = axis.dot(tri[1]), t2 = axis.dot(tri[2]);
    btScalar tmin = std::min({t0, t1, t2}), tmax = std::max({t0, t1, t2});
    btScalar pmin = axis.dot(points[0]), pmax = pmin;
    for (int k = 1; k < count; ++k) {
        btScalar p = axis.dot(points[k]);
        pmin = std::min(pmin, p);
        pmax = std::max(pmax, p);
    }
    // With the triangle covering 0..1 and the points 1.5..2, a reach of 0.25 leaves a gap (1.5 >
    // 1.25) and a reach of 0.75 does not (1.5 < 1.75). Ranges that just touch count as not
    // separated, so the full search still runs.
    return pmin > tmax + reach || pmax < tmin - reach;
}

// A sweep of a ball or capsule through one static triangle mesh, made as
// Bullet's own sweep makes it (the same triangles in the same order, the
// same time-of-impact search, the same hits), except that a triangle which
// a plane keeps clear of the whole swept shape is passed over: it cannot be
// touched, and the search costs far more than the check. Mesh tiles have
// long thin triangles whose boxes overlap a walker's sweep without the
// triangles coming near it.
struct MeshSweep : btTriangleConvexcastCallback {
    // Room beyond the shape's reach, well above the search's tolerances.
    static constexpr btScalar kRoom = 0.05f;

    btCollisionWorld::ConvexResultCallback& result;
    const btCollisionObject& object;
    // The shape only slides and does not turn, so its swept core is the convex hull of these four
    // points. The extremes along any axis lie at the corners, and testing the corners therefore
    // covers the whole sweep.
    std::array<btVector3, 4> core;  // the shape's core at the start and the end, mesh space
    btScalar reach;

    MeshSweep(const btConvexShape* shape, const btTransform& from, const btTransform& to,
              btCollisionWorld::ConvexResultCallback& r, const btCollisionObject& o,
              const btTransform& meshToWorld, btScalar margin)
        : btTriangleConvexcastCallback(shape, from, to, meshToWorld, margin),
          result(r),
          object(o),
          reach(0) {}

    void processTriangle(btVector3* tri, int part, int index) override {
        btVector3 n = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
        // A triangle with almost no area has no usable normal. It skips the quick check and goes
        // to the full search, so a doubtful triangle costs time but is not lost.
        if (n.length2() > 1e-12f) {
            n.normalize();
            // First the plane of the triangle itself, which clears everything the sweep passes
            // above or below. The loop below then tries the planes that stand upright on each edge
            // and clears sweeps passing beside it. Finding no separating plane proves nothing; it
            // only means that the search must decide.
            if (SeparatedAlong(n, tri, core.data(), 4, reach)) return;
            for (int e = 0; e < 3; ++e) {
                btVector3 side = (tri[(e + 1) % 3] - tri[e]).cross(n);
                if (side.length2() < 1e-12f) continue;
                if (SeparatedAlong(side.normalized(), tri, core.data(), 4, reach)) return;
            }
        }
        btTriangleConvexcastCallback::processTriangle(tri, part, index);
    }

    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int part,
                       int index) override {
        // Something nearer has been found already. Other hits go through the same addSingleResult
        // as Bullet's own sweep results, with true saying that the normal is in world space.
        if (fraction > result.m_closestHitFraction) return fraction;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = part;
        info.m_triangleIndex = index;
        btCollisionWorld::LocalConvexResult hit(&object, &info, normal, point, fraction);
        return result.addSingleResult(hit, true);
    }
};

// Collects the hits of a moving convex shape. Bullet sweeps bodies and simple standalone shapes
// and reports through addSingleResult; static meshes are swept by SweepMesh from within
// needsCollision and report to the same method. For that path shape, from, to, the core points and
// reach must be set before the sweep starts.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const WorldImpl& world;
    QueryFilter filter;
    bool all = false;
    // Colliders the shape already overlaps where it starts. SphereCast reports those itself or
    // leaves them out, so they must not turn up again as sweep hits.
    std::vector<const ColliderRec*> skip;
    struct Found {
        ColliderRec* rec;
        float fraction;
        btVector3 normal, point;
    };
    std::vector<Found> found;
    // The swept shape, for the quicker sweep through static meshes: its
    // core runs from coreA to coreB (a ball: one point), `reach` round it.
    const btConvexShape* shape = nullptr;
    btTransform from, to;
    btVector3 coreA, coreB;
    btScalar reach = 0;

    explicit SweepCallback(const WorldImpl& w) : world(w) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.ObjectPasses(o)) return false;
        const Actor* a = ActorOf(o);
        // A body is let through whole. Which of its colliders was hit, and so which layer and skip
        // entry apply, is known only in addSingleResult.
        if (a->kind == ActorKind::Body) return true;
        // A collider of its own: what it would give is known to be dropped
        // (filtered out or skipped), so it need not be swept at all.
        const ColliderRec* rec = a->collider;
        if (!rec || !filter.ColliderPasses(rec->comp, rec)) return false;
        if (std::find(skip.begin(), skip.end(), rec) != skip.end()) return false;
        if (shape && o->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            // Bullet asks this right before it sweeps the object: the sweep
            // is made here instead, and Bullet is told to leave the object.
            const_cast<SweepCallback*>(this)->SweepMesh(*o);
            return false;
        }
        return true;
    }

    void SweepMesh(const btCollisionObject& o) {
        auto& mesh = *static_cast<btBvhTriangleMeshShape*>(
            const_cast<btCollisionShape*>(o.getCollisionShape()));
        const btTransform& meshToWorld = o.getWorldTransform();
        btTransform toMesh = meshToWorld.inverse();
        // The base class gets the poses in world space, while the core points and the tree search
        // below work in mesh space. Mixing them up would go unnoticed for a mesh at the origin.
        MeshSweep sweep(shape, from, to, *this, o, meshToWorld, mesh.getMargin());
        // Starting from the closest hit so far limits the search to what could still matter. When
        // all hits are gathered that value remains 1, the full length.
        sweep.m_hitFraction = m_closestHitFraction;
        sweep.m_allowedPenetration = 0;
        btVector3 motion = to.getOrigin() - from.getOrigin();
        // Mesh poses hold only rotation and position, since the scale is worked into the vertices.
        // Distances are therefore the same in both spaces, and reach needs no conversion.
        sweep.core = {toMesh * coreA, toMesh * coreB, toMesh * (coreA + motion),
                      toMesh * (coreB + motion)};
        sweep.reach = reach + mesh.getMargin() + MeshSweep::kRoom;
        btVector3 boxMin, boxMax;
        // The box is taken with rotation only. The tree search moves it along the line between the
        // two origins passed next, so a position in it would be counted twice.
        shape->getAabb(btTransform(toMesh.getBasis() * to.getBasis()), boxMin, boxMax);
        mesh.performConvexcast(&sweep, toMesh * from.getOrigin(), toMesh * to.getOrigin(), boxMin,
                               boxMax);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        ColliderRec* rec = world.ColliderRecOf(r.m_hitCollisionObject, child);
        // Returning the unchanged closest fraction tells Bullet to carry on as if this hit had not
        // happened, so a filtered collider does not hide what lies behind it.
        if (!rec || !filter.ColliderPasses(rec->comp, rec)) return m_closestHitFraction;
        if (std::find(skip.begin(), skip.end(), rec) != skip.end()) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        if (all) {
            auto it = std::find_if(found.begin(), found.end(),
                                   [&](const Found& f) { return f.rec == rec; });
            if (it == found.end())
                found.push_back({rec, r.m_hitFraction, n, r.m_hitPointLocal});
            else if (r.m_hitFraction < it->fraction)
                *it = {rec, r.m_hitFraction, n, r.m_hitPointLocal};
            // Left unchanged on purpose: a smaller value would cut the sweep short and lose the
            // colliders farther along.
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            found.assign(1, {rec, r.m_hitFraction, n, r.m_hitPointLocal});
        }
        return m_closestHitFraction;
    }
};

// Gathers what a probe object overlaps, one entry for each collider with its deepest contact. It
// returns 0 for every point, since the entries in found are the result.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const WorldImpl& world;
    QueryFilter filter;
    const btCollisionObject* query = nullptr;
    struct Found {
        ColliderRec* rec;
        btVector3 push;  // deepest push out of this collider
        float depth;
    };
    std::vector<Found> found;

    explicit OverlapCallback(const WorldImpl& w) : world(w) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != query && filter.ObjectPasses(o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points that are near but still apart, with a positive distance. Zero
        // counts as touching.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe as either of the two objects, so the other object, its child
        // index and the direction of the push all depend on this.
        bool queryIs0 = w0->getCollisionObject() == query;
        const btCollisionObject* other =
            queryIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = queryIs0 ? i1 : i0;
        // The index names the child for a compound. A plain shape may report -1, which stands for
        // its only collider.
        ColliderRec* rec = world.ColliderRecOf(other, index < 0 ? 0 : index);
        if (!rec || !filter.ColliderPasses(rec->comp, rec)) return 0;
        // Normal on B points from B to A; the query must move along it when it is A.
        btVector3 push = cp.m_normalWorldOnB * (queryIs0 ? 1.0f : -1.0f);
        float depth = -cp.getDistance();
        auto it =
            std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.rec == rec; });
        if (it == found.end())
            found.push_back({rec, push, depth});
        else if (depth > it->depth)
            *it = {rec, push, depth};
        return 0;
    }
};

// Serials are given out in join order. Sorting by them gives the same order on every run, which
// pointers would not.
bool SerialLess(const ColliderRec* a, const ColliderRec* b) {
    return a->serial < b->serial;
}

RaycastHit MakeHit(const ColliderRec& rec, const btVector3& point, const btVector3& normal,
                   float distance) {
    RaycastHit h;
    h.point = FromBt(point);
    // A zero normal is passed on as it is, because normalizing it would divide by zero.
    h.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    h.distance = distance;
    h.collider = rec.comp;
    // Set for solid parts of a body and for triggers riding on one. Static colliders and
    // characters have no owner and report no rigidbody.
    h.rigidbody = rec.owner ? rec.owner->comp : nullptr;
    return h;
}

}  // namespace

// ---- construction -----------------------------------------------------------

WorldImpl::WorldImpl() : contacts_(*this) {
    // The parts are made in the order they need each other, because Bullet's world keeps plain
    // pointers to the configuration, dispatcher, broadphase and solver. The pair filter is put in
    // place before anything can join, so no pair gets into the cache unasked.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(config_.get(), *this);
    dispatcher_->setNearCallback(&NearCallback);
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // The tree of what stands still holds the city's thousands of colliders.
    // By default every object that comes to rest starts a re-sort of a
    // hundredth of that tree each step for a hundred steps, and something
    // (a walker pausing, a car stopping) comes to rest all the time; one
    // leaf a step keeps it in shape at a fraction of the cost.
    broadphase->m_fupdates = 0;
    broadphase_ = std::move(broadphase);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             config_.get(), *this);
    world_->setGravity(gravity_);
    // Static objects are re-boxed by hand when they move; nothing else needs it.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<OverlapFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

WorldImpl::~WorldImpl() {
    contacts_.Clear();
    // Things are taken out in the order they lean on each other: constraints point at bodies, so
    // they leave the world while the bodies still exist.
    for (auto& j : joints_)
        if (j->constraint) world_->removeConstraint(j->constraint.get());
    for (auto& b : bodies_)
        if (b->body && b->inWorld) world_->removeRigidBody(b->body.get());
    for (auto& c : colliders_)
        if (c->object) world_->removeCollisionObject(c->object.get());
    // Components still pointing here (only possible for objects deleted
    // without their calls) lose their link.
    for (auto& v : vehicles_)
        if (v->owner) v->owner->rec_ = nullptr;
    // Vehicles hold a pointer to their chassis body and go before the bodies are freed. The world
    // goes after the records, and then the parts it was made from, in reverse order of
    // construction.
    vehicles_.clear();
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    world_.reset();
    filter_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

// ---- settings -------------------------------------------------------------------

void WorldImpl::SetGravity(const btVector3& g) {
    gravity_ = g;
    world_->setGravity(g);
    // Bodies with gravity switched off and kinematic ones keep zero. A body rebuilt later takes
    // the new value from the world when it is added.
    for (auto& b : bodies_)
        if (b->alive && b->body && b->builtGravity && !b->builtKinematic) b->body->setGravity(g);
}

void WorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers are 0..31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    if (ignore) {
        // Each layer has a row of bits, and both rows are kept alike: ignoring 3 and 5 sets bit 5
        // in row 3 and bit 3 in row 5. LayersCollide reads one row only and depends on this. A
        // change takes effect when NearCallback next asks about a pair.
        ignore_[static_cast<size_t>(a)] |= 1u << b;
        ignore_[static_cast<size_t>(b)] |= 1u << a;
    } else {
        ignore_[static_cast<size_t>(a)] &= ~(1u << b);
        ignore_[static_cast<size_t>(b)] &= ~(1u << a);
    }
}

bool WorldImpl::LayersCollide(int a, int b) const {
    // A layer outside the table has no bits to look up and collides with everything. This also
    // keeps the shift below in range.
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return !((ignore_[static_cast<size_t>(a)] >> b) & 1u);
}

int WorldImpl::LayerOf(const Actor& actor) const {
    // All contacts of a body follow the layer of the Rigidbody's object, even when a child
    // collider sits on an object with another layer.
    if (actor.kind == ActorKind::Body) return actor.body->comp->gameObject()->layer;
    return actor.collider->comp->gameObject()->layer;
}

// ---- pair rules ------------------------------------------------------------------

bool WorldImpl::BroadphasePairAllowed(const btCollisionObject& a,
                                      const btCollisionObject& b) const {
    const Actor* x = ActorOf(&a);
    const Actor* y = ActorOf(&b);
    if (!x || !y) return false;
    // A trigger counts as moving only when it rides on a body. A standing trigger and a static
    // collider therefore never form a pair, nor do two standing triggers.
    auto moves = [](const Actor* s) {
        return s->kind == ActorKind::Body || s->kind == ActorKind::Character ||
               (s->kind == ActorKind::Trigger && s->body);
    };
    // Two things that never move never meet (the city against itself).
    return moves(x) || moves(y);
}

bool WorldImpl::PairAllowed(const btCollisionObject& a, const btCollisionObject& b) const {
    const Actor* x = ActorOf(&a);
    const Actor* y = ActorOf(&b);
    if (!x || !y) return false;
    // Only bodies and the triggers riding on them have a body to compare. The test for null below
    // matters: two standing triggers both give null and must not pass for parts of one body.
    BodyRec* bx = (x->kind == ActorKind::Body || x->kind == ActorKind::Trigger) ? x->body : nullptr;
    BodyRec* by = (y->kind == ActorKind::Body || y->kind == ActorKind::Trigger) ? y->body : nullptr;
    if (bx && bx == by) return false;  // a body and what rides on it
    if (!LayersCollide(LayerOf(*x), LayerOf(*y))) return false;
    // A character does not touch what is below it in the hierarchy, such as something it carries.
    // The test is made both ways round, because either side of the pair may be the character.
    auto inHierarchyOf = [](const Actor* ch, const Actor* other) {
        if (ch->kind != ActorKind::Character) return false;
        const GameObject* root = ch->collider->comp->gameObject();
        const GameObject* o = other->kind == ActorKind::Body ? other->body->comp->gameObject()
                                                             : other->collider->comp->gameObject();
        return o->transform().IsChildOf(*root);
    };
    if (inHierarchyOf(x, y) || inHierarchyOf(y, x)) return false;
    bool tx = x->kind == ActorKind::Trigger, ty = y->kind == ActorKind::Trigger;
    auto dynamic = [](const Actor* s) {
        return s->kind == ActorKind::Body && !s->body->builtKinematic;
    };
    // Between two solids at least one must be dynamic, or the solver has nothing to push. A
    // character against the ground or a kinematic body gets no contacts here; its moves are worked
    // out by SweepCapsule and CapsulePenetration.
    if (!tx && !ty) return dynamic(x) || dynamic(y);
    auto moves = [](const Actor* s) {
        return s->kind == ActorKind::Body || s->kind == ActorKind::Character ||
               (s->kind == ActorKind::Trigger && s->body);
    };
    // With a trigger involved, any mover is enough, so kinematic bodies and characters set
    // triggers off too.
    return moves(x) || moves(y);
}

ColliderRec* WorldImpl::ColliderRecOf(const btCollisionObject* object, int childIndex) const {
    const Actor* a = ActorOf(object);
    if (!a) return nullptr;
    if (a->kind == ActorKind::Body) {
        // The children list and the compound share one order, so Bullet's child index can be used
        // directly. Between SetupCollider's insert and the following RebuildBody the two differ,
        // and lookups are right again once Flush is done.
        const auto& ch = a->body->children;
        if (childIndex < 0 || static_cast<size_t>(childIndex) >= ch.size()) return nullptr;
        return ch[static_cast<size_t>(childIndex)];
    }
    return a->collider;
}

Collider* WorldImpl::ColliderOf(const btCollisionObject* object, int childIndex) const {
    ColliderRec* r = ColliderRecOf(object, childIndex);
    return r ? r->comp : nullptr;
}

// ---- joining and leaving ------------------------------------------------------

void WorldImpl::AddBody(Rigidbody& rb) {
    if (rb.rec_) return;
    auto rec = std::make_unique<BodyRec>();
    rec->world = this;
    rec->comp = &rb;
    rec->serial = nextSerial_++;
    // The record lives on the heap, so its address stays good when the list grows. The component,
    // the Actor and Bullet's user pointer all depend on that.
    rec->actor.kind = ActorKind::Body;
    rec->actor.body = rec.get();
    rb.rec_ = rec.get();
    bodies_.push_back(std::move(rec));
    // Colliders at or below this object may have stood alone or belonged to a body farther up.
    // They are set up again in the next Flush, where FindOwner gives them their new body.
    MarkSubtree(*rb.gameObject());
    structureDirty_ = true;
}

void WorldImpl::MarkSubtree(GameObject& root) {
    // Goes through the whole subtree, also past other bodies. Marking too many colliders only
    // costs a setup, since FindOwner still gives each its nearest body.
    for (auto& comp : root.Components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()))
            if (c->rec_) c->rec_->needsSetup = true;
    for (GameObject* child : root.transform().children()) MarkSubtree(*child);
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    // Everything that points at the Bullet body has to let go before it is freed below. A joint
    // stays marked dirty, so CheckJoint builds it again if the body comes back.
    for (auto& j : joints_)
        if (j->alive && (j->a == b || j->b == b)) {
            DropJoint(*j);
            j->dirty = true;
        }
    for (auto& v : vehicles_)
        if (v->alive && v->builtFor == b) {
            v->vehicle.reset();
            v->raycaster.reset();
            v->builtFor = nullptr;
        }
    if (b->body && b->inWorld) world_->removeRigidBody(b->body.get());
    b->inWorld = false;
    // This covers solid parts and riding triggers alike. Clearing actor.body matters for the
    // triggers, since PairAllowed would otherwise follow a pointer to a dead body. The next Flush
    // makes them standalone or hands them to a body higher up.
    for (auto& c : colliders_)
        if (c->alive && c->owner == b) {
            c->owner = nullptr;
            c->actor.body = nullptr;
            c->childIndex = -1;
            c->needsSetup = true;
        }
    b->children.clear();
    b->body.reset();
    b->compound.reset();
    b->alive = false;
    b->comp = nullptr;
    rb.rec_ = nullptr;
    // It starts at rest when it joins again.
    rb.velocity_ = {};
    rb.angularVelocity_ = {};
    // The record is only marked here. Compact frees it later, so loops and pointers in use at this
    // moment stay good.
    hasDead_ = true;
    structureDirty_ = true;
}

void WorldImpl::AddCollider(Collider& c) {
    if (c.rec_) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->world = this;
    rec->comp = &c;
    rec->serial = nextSerial_++;
    rec->isCharacter = dynamic_cast<CharacterController*>(&c) != nullptr;
    c.rec_ = rec.get();
    colliders_.push_back(std::move(rec));
    structureDirty_ = true;
}

void WorldImpl::RemoveCollider(Collider& c, bool sendExits) {
    ColliderRec* r = c.rec_;
    if (!r) return;
    // The pairs are collected while the record still has its component and owner, both of which
    // are cleared below. The calls go out as the last step, when the lists and the link to the
    // component are consistent again, since game code may call back into the world.
    std::vector<ContactTracker::Event> exits = contacts_.Leaving(*r);
    DetachCollider(*r);
    r->alive = false;
    r->comp = nullptr;
    c.rec_ = nullptr;
    hasDead_ = true;
    structureDirty_ = true;
    if (sendExits) contacts_.Send(exits);
}

void WorldImpl::ColliderChanged(ColliderRec& rec) {
    rec.needsSetup = true;
    structureDirty_ = true;
}

void WorldImpl::AddJoint(ConfigurableJoint& joint) {
    if (joint.rec_) return;
    auto rec = std::make_unique<JointRec>();
    rec->world = this;
    rec->comp = &joint;
    joint.rec_ = rec.get();
    joints_.push_back(std::move(rec));
    // The constraint is not made here or in Flush. CheckJoint does it in the next Step, when the
    // bodies at both ends have been built.
    structureDirty_ = true;
}

void WorldImpl::RemoveJoint(ConfigurableJoint& joint) {
    JointRec* j = joint.rec_;
    if (!j) return;
    DropJoint(*j);
    j->alive = false;
    j->comp = nullptr;
    joint.rec_ = nullptr;
    // Flush runs for dead records alone, so structureDirty_ is not needed: no collider or body
    // changes when a joint goes.
    hasDead_ = true;
}

VehicleRec* WorldImpl::AddVehicle(RaycastVehicle& vehicle) {
    auto rec = std::make_unique<VehicleRec>();
    rec->world = this;
    rec->owner = &vehicle;
    // The caller keeps this plain pointer and hands it back to RemoveVehicle. The Bullet vehicle
    // itself is made by EnsureVehicle during Step.
    VehicleRec* raw = rec.get();
    vehicles_.push_back(std::move(rec));
    return raw;
}

void WorldImpl::RemoveVehicle(VehicleRec* rec) {
    if (!rec || !rec->alive) return;
    rec->vehicle.reset();
    rec->raycaster.reset();
    rec->builtFor = nullptr;
    rec->alive = false;
    rec->owner = nullptr;
    hasDead_ = true;
}

void WorldImpl::Compact() {
    if (!hasDead_) return;
    hasDead_ = false;
    // Removal keeps the remaining records in join order, which the steps and results depend on.
    // Flush is the only caller, and it marks movable_ as stale first, because that list may still
    // point at records freed here.
    auto dead = [](const auto& p) { return !p->alive; };
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), dead), bodies_.end());
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), dead), colliders_.end());
    joints_.erase(std::remove_if(joints_.begin(), joints_.end(), dead), joints_.end());
    vehicles_.erase(std::remove_if(vehicles_.begin(), vehicles_.end(), dead), vehicles_.end());
}

// ---- colliders --------------------------------------------------------------------

BodyRec* WorldImpl::FindOwner(const Collider& c) const {
    // The search starts at the collider's own object and goes up, so the nearest body wins. A
    // Rigidbody that has not joined the world has no record and is passed over.
    for (const GameObject* o = c.gameObject(); o; o = o->transform().parent())
        for (auto& comp : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (rb->rec_) return rb->rec_;
    return nullptr;
}

void WorldImpl::DetachCollider(ColliderRec& rec) {
    if (rec.object) {
        world_->removeCollisionObject(rec.object.get());
        rec.object.reset();
    }
    // Triggers keep an owner too but are not part of its compound, so only solid parts need the
    // body rebuilt.
    if (rec.owner && !rec.trigger) {
        BodyRec& owner = *rec.owner;
        auto& ch = owner.children;
        auto it = std::find(ch.begin(), ch.end(), &rec);
        if (it != ch.end()) {
            ch.erase(it);
            // The compound still points at this shape: rebuild before it goes.
            RebuildBody(owner);
            // RebuildBody has just cleared this flag. It is set again so that the body pass of
            // Flush builds the body once more, after all colliders have been set up.
            owner.dirty = true;
        }
    }
    rec.owner = nullptr;
    rec.actor.body = nullptr;
    rec.childIndex = -1;
}

bool WorldImpl::BuildShape(ColliderRec& rec) {
    Collider& c = *rec.comp;
    ColliderShape d = c.Shape();
    // Balls, boxes and capsules use the scale without its sign. The signed scale is kept in
    // builtScale, so that a change from 1 to -1 is noticed as well.
    Vector3 s = Abs(c.gameObject()->transform().lossyScale());
    rec.builtScale = c.gameObject()->transform().lossyScale();
    // The shape goes before the mesh array, because a mesh shape points into that array, and the
    // array into the record's vertices and indexes.
    rec.shape.reset();
    rec.meshArray.reset();
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            // Half extents, as Bullet wants them: size (2, 1, 1) with scale (1, 2, 1) gives (1, 1,
            // 0.5), and the volume is 8 * 1 * 1 * 0.5 = 4. RebuildBody uses the volumes to find
            // the centre of mass.
            Vector3 e = Vector3::Scale(Abs(d.size), s) * 0.5f;
            e = {std::max(e.x, kMinExtent), std::max(e.y, kMinExtent), std::max(e.z, kMinExtent)};
            rec.shape = std::make_unique<btBoxShape>(ToBt(e));
            rec.volume = 8 * e.x * e.y * e.z;
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A ball stays round under an uneven scale and takes the largest axis: radius 0.5 with
            // scale (1, 3, 2) becomes 1.5.
            float r = std::max(std::fabs(d.radius) * MaxComponent(s), kMinExtent);
            rec.shape = std::make_unique<btSphereShape>(r);
            rec.volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            float across = axis == 0   ? std::max(s.y, s.z)
                           : axis == 1 ? std::max(s.x, s.z)
                                       : std::max(s.x, s.y);
            float r = std::max(std::fabs(d.radius) * across, kMinExtent);
            // The height includes both round ends, while Bullet wants only the straight part
            // between them. Height 2 with radius 0.5 leaves 1. When the height is no more than
            // twice the radius, 0 is left and the capsule is a ball.
            float cyl = std::max(0.0f, std::fabs(d.height) * along - 2 * r);
            if (axis == 0)
                rec.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 1)
                rec.shape = std::make_unique<btCapsuleShape>(r, cyl);
            else
                rec.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            rec.volume = std::numbers::pi_v<float> * r * r * (cyl + 4.0f / 3.0f * r);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const auto* verts = d.vertices;
            const auto* tris = d.triangles;
            std::string problem;
            // Bullet reads the arrays by these indexes without checking them, so one bad index
            // would make it read outside the vertices. The whole mesh is refused then, and the log
            // names the first problem found.
            if (!verts || !tris || tris->empty())
                problem = "it has no triangles";
            else if (tris->size() % 3 != 0)
                problem = "its triangle list has " + std::to_string(tris->size()) +
                          " indexes, not a multiple of 3";
            else
                for (int i : *tris)
                    if (i < 0 || static_cast<size_t>(i) >= verts->size()) {
                        problem = "index " + std::to_string(i) + " is outside its " +
                                  std::to_string(verts->size()) + " vertices";
                        break;
                    }
            if (!problem.empty()) {
                Log::Error("MeshCollider on '" + c.gameObject()->Path() +
                           "' is left out: " + problem);
                return false;
            }
            // Bullet does not copy the triangles but keeps pointing at them. The scaled vertices
            // and the indexes therefore live in the record and must not be resized while the shape
            // exists. The signed scale is used here, so a mirrored object gets a mirrored mesh.
            rec.meshVertices.clear();
            rec.meshVertices.reserve(verts->size() * 3);
            for (const Vector3& v : *verts) {
                Vector3 w = Vector3::Scale(v, c.gameObject()->transform().lossyScale());
                rec.meshVertices.insert(rec.meshVertices.end(), {w.x, w.y, w.z});
            }
            rec.meshIndices = *tris;
            btIndexedMesh mesh;
            mesh.m_numTriangles = static_cast<int>(rec.meshIndices.size() / 3);
            mesh.m_triangleIndexBase =
                reinterpret_cast<const unsigned char*>(rec.meshIndices.data());
            mesh.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
            mesh.m_numVertices = static_cast<int>(verts->size());
            mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(rec.meshVertices.data());
            mesh.m_vertexStride = 3 * static_cast<int>(sizeof(btScalar));
            mesh.m_indexType = PHY_INTEGER;
            mesh.m_vertexType = PHY_FLOAT;
            rec.meshArray = std::make_unique<btTriangleIndexVertexArray>();
            rec.meshArray->addIndexedMesh(mesh, PHY_INTEGER);
            rec.shape = std::make_unique<btBvhTriangleMeshShape>(rec.meshArray.get(), true);
            // No volume is needed: SetupCollider refuses a mesh under a body, so it never counts
            // towards a centre of mass.
            rec.volume = 0;
            break;
        }
    }
    return true;
}

void WorldImpl::PlaceStandalone(ColliderRec& rec) {
    if (!rec.object) return;
    btTransform pose = rec.isCharacter
                           ? CharacterPose(static_cast<const CharacterController&>(*rec.comp))
                           : ShapeWorldPose(*rec.comp, rec.comp->Shape().center);
    rec.object->setWorldTransform(pose);
    rec.object->setInterpolationWorldTransform(pose);
    // Done by hand, because updateAabbs passes over sleeping objects. A static collider moved by
    // code would otherwise keep its old box, and queries would look for it in the old place.
    world_->updateSingleAabb(rec.object.get());
    rec.seenVersion = rec.comp->gameObject()->transform().version();
}

void WorldImpl::PlaceCharacter(ColliderRec& rec) {
    PlaceStandalone(rec);
}

std::vector<LocalPose> WorldImpl::ChainOf(const ColliderRec& rec) const {
    std::vector<LocalPose> chain;
    // The owner's own object is left out, as moving the body does not shift the collider inside
    // it. A collider on the body's own object gives an empty chain, and one without an owner gives
    // the chain up to the root.
    const GameObject* stop = rec.owner ? rec.owner->comp->gameObject() : nullptr;
    for (const GameObject* o = rec.comp->gameObject(); o && o != stop;
         o = o->transform().parent()) {
        const Transform& t = o->transform();
        chain.push_back({t.localPosition(), t.localRotation(), t.localScale()});
    }
    return chain;
}

void WorldImpl::SetupCollider(ColliderRec& rec) {
    // This must come before the fields below are set again: DetachCollider uses the old owner and
    // the old trigger flag to tell whether the collider sits in a compound.
    DetachCollider(rec);
    rec.needsSetup = false;
    rec.excluded = false;
    Collider& c = *rec.comp;
    rec.trigger = !rec.isCharacter && c.isTrigger();
    rec.owner = rec.isCharacter ? nullptr : FindOwner(c);
    // Fixed colliders are left out of movable_, so later changes of their transform are not looked
    // for.
    rec.fixed = !rec.isCharacter && !rec.owner && c.gameObject()->isStatic;
    rec.seenVersion = c.gameObject()->transform().version();
    if (!BuildShape(rec)) {
        // The record stays alive but has no object and no owner, so nothing can touch it. It is
        // tried again, and any problem logged again, only when something sets needsSetup.
        rec.excluded = true;
        rec.owner = nullptr;
        return;
    }
    bool isMesh = c.Shape().kind == ColliderShape::Kind::Mesh;
    if (isMesh && rec.owner) {
        Log::Error("MeshCollider on '" + c.gameObject()->Path() +
                   "' is left out: a mesh cannot be part of a moving body (the Rigidbody on '" +
                   rec.owner->comp->gameObject()->Path() + "'); use boxes, spheres or capsules");
        rec.excluded = true;
        rec.owner = nullptr;
        return;
    }
    // Bullet multiplies the values of the two colliders. With roots stored, the product is their
    // geometric mean: frictions 0.36 and 0.64 are stored as 0.6 and 0.8 and act as 0.48. Bounce
    // works the same way after being limited to 0..1.
    float friction = std::sqrt(std::max(0.0f, c.friction()));
    float bounce = std::sqrt(std::clamp(c.bounciness(), 0.0f, 1.0f));
    if (rec.trigger || rec.isCharacter || !rec.owner) {
        rec.object = std::make_unique<btCollisionObject>();
        rec.object->setCollisionShape(rec.shape.get());
        int flags = rec.object->getCollisionFlags();
        // Contacts are still found, so the trigger can report them, but the solver does not push
        // anything apart because of them.
        if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (rec.isCharacter) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rec.object->setCollisionFlags(flags);
        rec.object->setFriction(friction);
        rec.object->setRestitution(bounce);
        rec.actor.kind = rec.isCharacter ? ActorKind::Character
                         : rec.trigger   ? ActorKind::Trigger
                                         : ActorKind::Static;
        rec.actor.body = rec.trigger ? rec.owner : nullptr;
        rec.actor.collider = &rec;
        rec.object->setUserPointer(&rec.actor);
        if (!rec.trigger) rec.owner = nullptr;
        world_->addCollisionObject(rec.object.get(), kGroup, kMask);
        // What moves is checked every step; what stands still sleeps and is
        // re-boxed by hand when code moves it.
        bool moves = rec.isCharacter || rec.owner;
        rec.object->forceActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        PlaceStandalone(rec);
        return;
    }
    // A solid part of a body.
    rec.actor = {};
    rec.chain = ChainOf(rec);
    const Transform& bt = rec.owner->comp->gameObject()->transform();
    btTransform pose = ShapeWorldPose(c, c.Shape().center);
    // The pose relative to the owner, without the owner's scale, since that is already in the
    // shape and its centre. For an unrotated body at x = 10 and a shape at x = 12 it is 2 along x.
    // RebuildBody later subtracts the centre of mass.
    Quaternion inv = bt.rotation().Inverse();
    rec.relRotation = inv * FromBt(pose.getRotation());
    rec.relPosition = inv * (FromBt(pose.getOrigin()) - bt.position());
    auto& ch = rec.owner->children;
    // Inserting by serial keeps the compound in join order, whatever order the colliders are set
    // up in. It also decides which collider comes first and so gives the body its friction and
    // bounce.
    ch.insert(std::upper_bound(ch.begin(), ch.end(), &rec, SerialLess), &rec);
    rec.owner->dirty = true;
}

bool WorldImpl::ChildStillFits(ColliderRec& rec) const {
    // The owner is checked first, because ChainOf stops at rec.owner and means something only
    // while that is still the right body. Any difference in the saved poses, however small, counts
    // as moved.
    if (FindOwner(*rec.comp) != rec.owner) return false;
    if (!(rec.comp->gameObject()->transform().lossyScale() == rec.builtScale)) return false;
    return ChainOf(rec) == rec.chain;
}

// ---- bodies -------------------------------------------------------------------------

void WorldImpl::ApplyFactors(BodyRec& b) {
    if (!b.body) return;
    RigidbodyConstraints c = b.comp->constraints();
    // A factor of 0 stops the solver from moving that axis, and 1 leaves it free. The speed the
    // body already has is multiplied too, or it would go on drifting along an axis that was just
    // frozen.
    auto free = [&](RigidbodyConstraints f) { return HasConstraint(c, f) ? 0.0f : 1.0f; };
    btVector3 lin(free(RigidbodyConstraints::FreezePositionX),
                  free(RigidbodyConstraints::FreezePositionY),
                  free(RigidbodyConstraints::FreezePositionZ));
    btVector3 ang(free(RigidbodyConstraints::FreezeRotationX),
                  free(RigidbodyConstraints::FreezeRotationY),
                  free(RigidbodyConstraints::FreezeRotationZ));
    b.body->setLinearFactor(lin);
    b.body->setAngularFactor(ang);
    b.body->setLinearVelocity(b.body->getLinearVelocity() * lin);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * ang);
}

void WorldImpl::ApplyMassProps(BodyRec& b) {
    Rigidbody& rb = *b.comp;
    float mass = rb.mass;
    // Written this way round so that a mass that is not a number is caught along with zero and
    // negative ones.
    if (!(mass > 0)) {
        if (!b.massWarned)
            Log::Error("Rigidbody on '" + rb.gameObject()->Path() + "': mass " +
                       std::to_string(mass) + " is not positive; 0.001 kg is used");
        b.massWarned = true;
        mass = 0.001f;
    }
    // The field's own value is stored, not the corrected one. For a mass of 0 the comparison in
    // SyncBodySettings then finds no change and does not apply it again each step.
    b.builtMass = rb.mass;
    if (b.builtKinematic) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        // unitInertia is for one kilogram, so a new mass needs no look at the shapes: 0.1 at 5 kg
        // becomes 0.5.
        b.body->setMassProps(mass, b.unitInertia * mass);
    }
    // A zero mass makes Bullet call the body static; a kinematic body must
    // not be, or it would be put to sleep and stop reporting its moves.
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
    if (b.builtKinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    b.body->updateInertiaTensor();
}

void WorldImpl::RebuildBody(BodyRec& b) {
    Rigidbody& rb = *b.comp;
    const Transform& t = rb.gameObject()->transform();
    // Before the first build the velocity comes from the component. After that Bullet holds the
    // current one, and it is carried over the rebuild unless the body is kinematic or has just
    // changed mode.
    btVector3 lin = ToBt(rb.velocity_), ang = ToBt(rb.angularVelocity_);
    if (b.body) {
        lin = b.body->getLinearVelocity();
        ang = b.body->getAngularVelocity();
        // The body leaves the world while its shape changes, so that the box and the pairs made
        // for the old shape are dropped with it.
        if (b.inWorld) world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    if (b.resetVelocity || rb.isKinematic()) lin = ang = btVector3(0, 0, 0);
    b.resetVelocity = false;

    // Centre of mass.
    b.builtAutoCom = rb.automaticCenterOfMass;
    b.builtComField = rb.centerOfMass;
    b.builtScale = t.lossyScale();
    Vector3 com;
    if (rb.automaticCenterOfMass) {
        float total = 0;
        Vector3 sum;
        for (ColliderRec* c : b.children) {
            // Each collider's centre counts by its volume: volumes 1 and 3 at x = 0 and x = 4 put
            // the centre at 12 / 4 = 3. The small floor keeps the total above zero even for tiny
            // shapes.
            float w = std::max(c->volume, 1e-6f);
            sum += c->relPosition * w;
            total += w;
        }
        if (total > 0) com = sum / total;
    } else {
        com = Vector3::Scale(t.lossyScale(), rb.centerOfMass);
    }
    b.com = com;

    // Shape.
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderRec* c = b.children[i];
        c->childIndex = static_cast<int>(i);
        // Bullet takes a body's origin as its centre of mass, so every child is shifted back by
        // com. The body's pose below is shifted forward by the same amount, and the shapes end up
        // where the scene has them.
        compound->addChildShape(ToBt(c->relPosition - com, c->relRotation), c->shape.get());
    }
    btCollisionShape* shape =
        b.children.empty() ? static_cast<btCollisionShape*>(&emptyShape_) : compound.get();
    if (b.children.empty()) {
        b.unitInertia = btVector3(0.1f, 0.1f, 0.1f);  // a ball of 0.5 m
    } else {
        // Worked out for a mass of 1, which lets ApplyMassProps scale it later without a rebuild.
        compound->calculateLocalInertia(1.0f, b.unitInertia);
    }
    // The Bullet body is made once and then kept through every rebuild. Vehicles hold a pointer to
    // it and would be left with a dead one if it were replaced.
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, b.unitInertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.actor);
    } else {
        b.body->setCollisionShape(shape);
    }
    // The old compound is freed by this line, so the body must already be using the new shape.
    b.compound = std::move(compound);

    float friction = 0.6f, bounce = 0;
    if (!b.children.empty()) {
        // Bullet has one friction and one bounce for a whole body, so the first child in join
        // order decides for all of them.
        friction = b.children[0]->comp->friction();
        bounce = b.children[0]->comp->bounciness();
    }
    b.body->setFriction(std::sqrt(std::max(0.0f, friction)));
    b.body->setRestitution(std::sqrt(std::clamp(bounce, 0.0f, 1.0f)));
    b.body->setDamping(0, 0);  // drag is applied by hand, the way the data means it

    b.builtKinematic = rb.isKinematic();
    ApplyMassProps(b);

    b.builtGravity = rb.useGravity;
    int bflags = b.body->getFlags();
    // The flag has to be right before the body is added, because adding writes the world's gravity
    // into every dynamic body that does not carry it.
    if (rb.useGravity)
        bflags &= ~BT_DISABLE_WORLD_GRAVITY;
    else
        bflags |= BT_DISABLE_WORLD_GRAVITY;
    b.body->setFlags(bflags);

    btTransform pose = ToBt(t.position() + t.rotation() * com, t.rotation());
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->setLinearVelocity(lin);
    b.body->setAngularVelocity(ang);
    b.body->setInterpolationLinearVelocity(lin);
    b.body->setInterpolationAngularVelocity(ang);
    b.body->clearForces();
    // This comes after the velocities are set, since it also removes their share on frozen axes.
    ApplyFactors(b);

    // Fast small things must not tunnel through the ground.
    if (!b.children.empty()) {
        btVector3 mn, mx;
        b.compound->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 ext = (mx - mn) * 0.5f;
        // Bullet sweeps a ball along the path once a body moves farther than the threshold in one
        // step. A smallest half extent of 0.1 gives a threshold of 0.1 and a ball of 0.08, which
        // stays within the shape.
        float smallest = std::max(std::min({ext.x(), ext.y(), ext.z()}), kMinExtent);
        b.body->setCcdMotionThreshold(smallest);
        b.body->setCcdSweptSphereRadius(smallest * 0.8f);
    }

    world_->addRigidBody(b.body.get(), kGroup, kMask);
    // Bodies never sleep: contacts and triggers must see them every step.
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    // With the flag set, adding leaves the body's gravity as it was, and a body that had gravity
    // before the rebuild would keep falling.
    if (!rb.useGravity) b.body->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
    b.dirty = false;
    b.seenVersion = t.version();
    // Joint frames are measured from the centre of mass, which may just have moved. CheckJoint
    // compares this number and builds the joint again when it differs.
    ++b.generation;
}

void WorldImpl::SyncBodySettings(BodyRec& b) {
    Rigidbody& rb = *b.comp;
    // These are plain fields that can change without a call, so they are compared with what was
    // built. A new centre of mass shifts every child and needs a rebuild, while mass and gravity
    // can be changed in place. The centre field is ignored as long as the centre is automatic.
    if (rb.automaticCenterOfMass != b.builtAutoCom ||
        (!rb.automaticCenterOfMass && !(rb.centerOfMass == b.builtComField))) {
        b.dirty = true;
        structureDirty_ = true;
    }
    if (!b.body) return;
    if (rb.mass != b.builtMass) ApplyMassProps(b);
    if (rb.useGravity != b.builtGravity) {
        b.builtGravity = rb.useGravity;
        int f = b.body->getFlags();
        b.body->setFlags(rb.useGravity ? f & ~BT_DISABLE_WORLD_GRAVITY
                                       : f | BT_DISABLE_WORLD_GRAVITY);
        // The flag only affects what the world hands out later. The gravity already stored in the
        // body has to be changed here as well.
        b.body->setGravity(rb.useGravity && !b.builtKinematic ? gravity_ : btVector3(0, 0, 0));
    }
}

void WorldImpl::BodyModeChanged(BodyRec& b) {
    // Switching to or from kinematic starts the body at rest. If a Flush is already running, the
    // call below returns at once and the running one makes another pass because of the dirty
    // flags.
    b.resetVelocity = true;
    b.dirty = true;
    structureDirty_ = true;
    Flush();
}

void WorldImpl::BodyConstraintsChanged(BodyRec& b) {
    if (b.body) ApplyFactors(b);
}

void WorldImpl::PrepareBody(BodyRec& b) {
    // The first Flush makes sure there is a body to compare the settings with. The comparison may
    // mark it for a rebuild, which the second one carries out.
    Flush();
    if (b.alive) SyncBodySettings(b);
    Flush();
}

// ---- joints ---------------------------------------------------------------------------

namespace {
JointSettings SettingsOf(const ConfigurableJoint& j) {
    JointSettings s;
    // This copy is what CheckJoint compares to notice edits, so a joint setting missing from it
    // could change without the constraint being rebuilt. The connected body is held by id rather
    // than by pointer.
    s.connected = j.connectedBody.Id();
    s.anchor = j.anchor;
    s.connectedAnchor = j.connectedAnchor;
    s.motion[0] = static_cast<int>(j.xMotion);
    s.motion[1] = static_cast<int>(j.yMotion);
    s.motion[2] = static_cast<int>(j.zMotion);
    s.motion[3] = static_cast<int>(j.angularXMotion);
    s.motion[4] = static_cast<int>(j.angularYMotion);
    s.motion[5] = static_cast<int>(j.angularZMotion);
    s.linearLimit = j.linearLimit;
    s.angularLimit[0] = j.angularXLimit;
    s.angularLimit[1] = j.angularYLimit;
    s.angularLimit[2] = j.angularZLimit;
    s.enableCollision = j.enableCollision;
    s.breakForce = j.breakForce;
    return s;
}
}  // namespace

void WorldImpl::DropJoint(JointRec& j) {
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    // Clearing both ends makes CheckJoint see a difference as soon as the joint's own body is
    // there, so a dropped joint is tried again.
    j.a = j.b = nullptr;
}

void WorldImpl::BuildJoint(JointRec& j) {
    DropJoint(j);
    j.dirty = false;
    ConfigurableJoint& joint = *j.comp;
    // Taken before any of the early returns, so that a joint which cannot be built is not logged
    // again every step. It is tried again when a setting or a body changes.
    j.settings = SettingsOf(joint);
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    if (!own) {
        if (!j.warned)
            Log::Error("ConfigurableJoint on '" + joint.gameObject()->Path() +
                       "' needs a Rigidbody on the same object; it does nothing");
        j.warned = true;
        return;
    }
    BodyRec* a = own->rec_;
    Rigidbody* other = joint.connectedBody.Get();
    BodyRec* b = other ? other->rec_ : nullptr;
    // A body that is out of the world (inactive) holds the joint back until it returns.
    if (!a || !a->body || (other && (!b || !b->body))) return;
    if (a == b) {
        if (!j.warned)
            Log::Error("ConfigurableJoint on '" + joint.gameObject()->Path() +
                       "' is connected to its own body; it does nothing");
        j.warned = true;
        return;
    }
    const Transform& ta = own->gameObject()->transform();
    // Bullet measures the frame from the centre of mass, so the scaled anchor is shifted by com.
    // With no rotation, the joint's axes are those of its own body.
    btTransform frameA(btQuaternion::getIdentity(),
                       ToBt(Vector3::Scale(ta.lossyScale(), joint.anchor) - a->com));
    btTransform frameB;
    btRigidBody* bodyB = nullptr;
    if (b) {
        const Transform& tb = other->gameObject()->transform();
        frameB.setOrigin(ToBt(Vector3::Scale(tb.lossyScale(), joint.connectedAnchor) - b->com));
        // This rotation makes both frames point the same way at this moment. The pose the bodies
        // have when the joint is built becomes angle zero, and the angular limits count from
        // there.
        frameB.setRotation(ToBt(tb.rotation().Inverse() * ta.rotation()));
        bodyB = b->body.get();
    } else {
        // Without a connected body the other end is Bullet's fixed body at the world's origin, so
        // connectedAnchor is a point in world space.
        frameB = ToBt(joint.connectedAnchor, ta.rotation());
        bodyB = &btTypedConstraint::getFixedBody();
    }
    j.constraint =
        std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *bodyB, frameA, frameB, RO_XYZ);
    btVector3 linLo, linHi, angLo, angHi;
    for (int axis = 0; axis < 3; ++axis) {
        auto lin = static_cast<JointMotion>(j.settings.motion[axis]);
        float l = std::fabs(joint.linearLimit);
        // Bullet reads equal limits as locked and a lower limit above the upper one as free. A
        // Limited axis with limit 0.5 gets -0.5..0.5, a Locked one 0..0, and any other motion
        // 1..-1.
        linLo[axis] = lin == JointMotion::Locked ? 0.0f : lin == JointMotion::Limited ? -l : 1.0f;
        linHi[axis] = lin == JointMotion::Locked ? 0.0f : lin == JointMotion::Limited ? l : -1.0f;
        auto angm = static_cast<JointMotion>(j.settings.motion[3 + axis]);
        // The middle angle of an x, y, z rotation is unique only within 90 degrees either way, so
        // the y limit stops just short of that: 120 becomes 89 degrees, about 1.55 radians.
        float cap = axis == 1 ? 89.0f : 180.0f;
        float lim = std::min(std::fabs(j.settings.angularLimit[axis]), cap) * kDeg2Rad;
        angLo[axis] = angm == JointMotion::Locked    ? 0.0f
                      : angm == JointMotion::Limited ? -lim
                                                     : 1.0f;
        angHi[axis] = angm == JointMotion::Locked    ? 0.0f
                      : angm == JointMotion::Limited ? lim
                                                     : -1.0f;
    }
    j.constraint->setLinearLowerLimit(linLo);
    j.constraint->setLinearUpperLimit(linHi);
    j.constraint->setAngularLowerLimit(angLo);
    j.constraint->setAngularUpperLimit(angHi);
    // Bullet compares impulses, so the force is multiplied by the length of the step: 600 at a
    // step of 1/60 s breaks above 10. An infinite force leaves Bullet's own threshold, which does
    // not break.
    if (std::isfinite(joint.breakForce))
        j.constraint->setBreakingImpulseThreshold(std::max(0.0f, joint.breakForce) * lastStep_);
    world_->addConstraint(j.constraint.get(), !joint.enableCollision);
    j.a = a;
    j.b = b;
    j.genA = a->generation;
    j.genB = b ? b->generation : 0;
}

void WorldImpl::CheckJoint(JointRec& j) {
    if (!j.alive) return;
    ConfigurableJoint& joint = *j.comp;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    BodyRec* a = own ? own->rec_ : nullptr;
    Rigidbody* other = joint.connectedBody.Get();
    BodyRec* b = other ? other->rec_ : nullptr;
    // A change of either body's record or generation counts as much as an edited setting, because
    // the constraint points at the Bullet bodies and its frames contain their centres of mass.
    bool changed = j.dirty || !(SettingsOf(joint) == j.settings) || a != j.a || b != j.b ||
                   (a && a->generation != j.genA) || (b && b->generation != j.genB);
    if (!changed && (j.constraint || j.warned)) return;
    if (!changed && !j.constraint && !a) return;  // still waiting for its body
    BuildJoint(j);
}

// ---- vehicles -------------------------------------------------------------------------

void WorldImpl::EnsureVehicle(VehicleRec& v) {
    if (!v.alive) return;
    Rigidbody* rb = v.owner->body();
    BodyRec* b = rb ? rb->rec_ : nullptr;
    // A vehicle drives only on a dynamic body that is in the world and has at least one wheel.
    // When this stops being true the Bullet vehicle is dropped, and ReadVehicle places the wheels
    // by itself.
    bool want = b && b->body && b->inWorld && !b->builtKinematic && !v.wheels.empty();
    bool rebuild = v.vehicle && (!want || v.builtFor != b ||
                                 v.vehicle->getNumWheels() != static_cast<int>(v.wheels.size()));
    if (rebuild || (v.vehicle && !want)) {
        v.vehicle.reset();
        v.raycaster.reset();
        v.builtFor = nullptr;
    }
    if (!want || v.vehicle) return;
    v.raycaster = std::make_unique<VehicleRaycaster>(*this, *b);
    btRaycastVehicle::btVehicleTuning tuning;
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, b->body.get(), v.raycaster.get());
    // Axis numbers for right, up and forward: x, y and z.
    v.vehicle->setCoordinateSystem(0, 1, 2);
    for (const auto& w : v.wheels) {
        btWheelInfo& info =
            v.vehicle->addWheel(ToBt(w.mountPoint), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                w.restLength, w.radius, tuning, w.front);
        info.m_raycastInfo.m_suspensionLength = w.restLength;
    }
    // Carry the wheels' turn over a rebuild (kinematic and back).
    for (size_t i = 0; i < v.wheels.size() && i < v.states.size(); ++i)
        v.vehicle->getWheelInfo(static_cast<int>(i)).m_rotation = v.states[i].rotation;
    v.builtFor = b;
}

void WorldImpl::ApplyVehicle(VehicleRec& v, float dt) {
    if (!v.vehicle) return;
    BodyRec& b = *v.builtFor;
    Vector3 scale = b.comp->gameObject()->transform().lossyScale();
    // Everything is copied each step, so edits to a wheel take effect without building the vehicle
    // again. The controls list must have an entry for every wheel.
    for (size_t i = 0; i < v.wheels.size(); ++i) {
        const auto& w = v.wheels[i];
        btWheelInfo& info = v.vehicle->getWheelInfo(static_cast<int>(i));
        info.m_chassisConnectionPointCS = ToBt(Vector3::Scale(scale, w.mountPoint) - b.com);
        info.m_wheelDirectionCS = btVector3(0, -1, 0);
        info.m_wheelAxleCS = btVector3(-1, 0, 0);
        info.m_suspensionRestLength1 = std::max(0.0f, w.restLength);
        // Bullet wants the travel in centimetres: 0.3 becomes 30.
        info.m_maxSuspensionTravelCm = std::max(0.0f, w.maxTravel) * 100.0f;
        info.m_wheelsRadius = std::max(kMinExtent, w.radius);
        info.m_suspensionStiffness = w.stiffness;
        info.m_wheelsDampingCompression = w.compressionDamping;
        info.m_wheelsDampingRelaxation = w.reboundDamping;
        info.m_frictionSlip = std::max(0.0f, w.grip);
        info.m_rollInfluence = std::clamp(w.rollInfluence, 0.0f, 1.0f);
        info.m_maxSuspensionForce = std::max(0.0f, w.maxSuspensionForce);
        info.m_bIsFrontWheel = w.front;
        const WheelControl& c = v.controls[i];
        info.m_engineForce = c.drive;
        // Bullet's brake is the largest impulse per step the brake may take away.
        info.m_brake = std::max(0.0f, c.brake) * dt;
        info.m_steering = c.steerDegrees * kDeg2Rad;
    }
}

void WorldImpl::ReadVehicle(VehicleRec& v) {
    Rigidbody* rb = v.owner ? v.owner->body() : nullptr;
    // New wheels get a default state, and the others keep theirs. EnsureVehicle reads the kept
    // rotation when it builds the vehicle again.
    v.states.resize(v.wheels.size());
    if (v.vehicle) {
        for (size_t i = 0; i < v.wheels.size(); ++i) {
            const btWheelInfo& info = v.vehicle->getWheelInfo(static_cast<int>(i));
            RaycastVehicle::WheelState& s = v.states[i];
            // Read before the wheel is re-placed on the moved chassis: that clears it.
            s.grounded = info.m_raycastInfo.m_isInContact;
            v.vehicle->updateWheelTransform(static_cast<int>(i), false);
            s.contactPoint = FromBt(info.m_raycastInfo.m_contactPointWS);
            s.contactNormal = FromBt(info.m_raycastInfo.m_contactNormalWS);
            s.suspensionLength = info.m_raycastInfo.m_suspensionLength;
            // Bullet limits the force only when it applies it, and the stored number may be
            // larger. The smaller of the two is what really pushed.
            s.suspensionForce = std::min(info.m_wheelsSuspensionForce, info.m_maxSuspensionForce);
            s.rotation = info.m_rotation;
            // Bullet's value is 1 for full grip and falls as the tyre slides, so it is turned
            // round: 0.75 reads as a skid of 0.25. A wheel in the air does not skid.
            s.skid = s.grounded ? 1.0f - info.m_skidInfo : 0.0f;
            s.steerDegrees = v.controls[i].steerDegrees;
            s.position = FromBt(info.m_worldTransform.getOrigin());
            s.orientation = FromBt(info.m_worldTransform.getRotation()).Normalized();
        }
        return;
    }
    // Not driving (kinematic or out of the world): the wheels stay where
    // they hang on the body, so wheel models keep following it.
    if (!rb) return;
    const Transform& t = rb->gameObject()->transform();
    for (size_t i = 0; i < v.wheels.size(); ++i) {
        RaycastVehicle::WheelState& s = v.states[i];
        const auto& w = v.wheels[i];
        // The last length the spring had is kept, so the wheels do not jump when driving stops.
        // Before the first drive there is none, and the rest length is used.
        float len = s.suspensionLength > 0 ? s.suspensionLength : w.restLength;
        Vector3 scale = t.lossyScale();
        s.grounded = false;
        s.skid = 0;
        s.suspensionForce = 0;
        s.steerDegrees = v.controls[i].steerDegrees;
        // The wheel hangs below its mount along the body's own up axis: a mount at height 0.5 with
        // length 0.3 puts its centre at 0.2. The centre of mass plays no part, since this starts
        // from the object's position.
        s.position = t.position() +
                     t.rotation() * (Vector3::Scale(scale, w.mountPoint) - Vector3::Up() * len);
        s.orientation = t.rotation() * Quaternion::AngleAxis(s.steerDegrees, Vector3::Up()) *
                        Quaternion::AngleAxis(s.rotation * 180.0f / std::numbers::pi_v<float>,
                                              Vector3::Right());
    }
}

// ---- the step ---------------------------------------------------------------------------

void WorldImpl::Flush() {
    if (!structureDirty_ && !hasDead_) return;
    // Setting up may call back into here (a rebuild); one pass at a time.
    if (flushDepth_ > 0) return;
    ++flushDepth_;
    // Set before anything is added to the pass or freed, since movable_ holds plain pointers to
    // the records and depends on their fixed flags.
    movableStale_ = true;
    while (structureDirty_) {
        // Cleared before the pass and not after it, so that anything marked during the pass brings
        // on another one.
        structureDirty_ = false;
        Compact();
        // Colliders come before bodies, because SetupCollider fills the children lists that
        // RebuildBody turns into compounds. The loops go by index, so they stay good if the list
        // grows during a setup.
        for (size_t k = 0; k < colliders_.size(); ++k) {
            ColliderRec& c = *colliders_[k];
            if (c.alive && c.needsSetup) SetupCollider(c);
        }
        for (size_t k = 0; k < bodies_.size(); ++k) {
            BodyRec& b = *bodies_[k];
            if (b.alive && b.dirty) RebuildBody(b);
        }
    }
    // Frees records that died during the last pass, and does the whole work when there were only
    // dead records and no changes.
    Compact();
    --flushDepth_;
}

void WorldImpl::RefreshMovable() {
    if (!movableStale_) return;
    // Most colliders are the city's, fixed where they were set up: the
    // scans of what moved only look at the others, in the same order.
    movable_.clear();
    for (auto& cp : colliders_)
        if (!cp->fixed) movable_.push_back(cp.get());
    movableStale_ = false;
}

void WorldImpl::AwakeObjects(std::vector<btCollisionObject*>& out) {
    out.clear();
    ForEachBodyInWorld([&](btRigidBody* b) { out.push_back(b); });
    RefreshMovable();
    // Fixed colliders sleep from the moment they are set up; of the others
    // only characters and triggers on bodies are kept awake.
    for (ColliderRec* c : movable_)
        if (c->alive && c->object && c->object->getActivationState() != ISLAND_SLEEPING)
            out.push_back(c->object.get());
    // Sorted into the order Bullet keeps its objects in, so boxes are updated, and new pairs
    // formed, in the same order as when Bullet visits them all.
    std::sort(out.begin(), out.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
}

void WorldImpl::Bodies(std::vector<btRigidBody*>& out) const {
    out.clear();
    ForEachBodyInWorld([&](btRigidBody* b) { out.push_back(b); });
}

void WorldImpl::SyncTransforms() {
    Flush();
    // The global count of transform changes has not moved since the last full look, so nothing can
    // be out of place. This keeps many queries in a row cheap.
    if (!movableStale_ && !structureDirty_ && Transform::changes() == syncedChanges_) return;
    for (auto& bp : bodies_) {
        BodyRec& b = *bp;
        if (!b.alive || !b.body) continue;
        const Transform& t = b.comp->gameObject()->transform();
        if (t.version() == b.seenVersion) continue;
        // The scale is worked into the shapes, so a new scale needs a rebuild. The Flush at the
        // end does it and takes over the new pose as well.
        if (!(t.lossyScale() == b.builtScale)) {
            b.dirty = true;
            structureDirty_ = true;
            continue;
        }
        // Moved by code: the body jumps there and keeps its velocity.
        btTransform pose = ToBt(t.position() + t.rotation() * b.com, t.rotation());
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        // A jump made by code is not a movement. Without this, a kinematic body would keep an
        // earlier speed and pass it on to whatever it touches.
        if (b.builtKinematic) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        world_->updateSingleAabb(b.body.get());
        b.seenVersion = t.version();
    }
    RefreshMovable();
    for (ColliderRec* cp : movable_) {
        ColliderRec& c = *cp;
        if (!c.alive || c.needsSetup || c.excluded || c.fixed) continue;
        const Transform& t = c.comp->gameObject()->transform();
        if (t.version() == c.seenVersion) continue;
        if (c.object) {
            // The object may have been moved under another body or out of one, which changes what
            // a trigger rides on. That needs a new setup, not just a new place.
            bool ownerOk = c.isCharacter || FindOwner(*c.comp) == c.owner;
            if (!ownerOk || !(t.lossyScale() == c.builtScale)) {
                c.needsSetup = true;
                structureDirty_ = true;
                continue;
            }
            PlaceStandalone(c);
        } else if (c.owner) {
            // A part that still fits has nothing to move, since it travels inside its body's
            // compound. Only the version is noted.
            if (!ChildStillFits(c)) {
                c.needsSetup = true;
                structureDirty_ = true;
                continue;
            }
            c.seenVersion = t.version();
        }
    }
    Flush();
    // A rebuild above may itself have left something to look at again.
    syncedChanges_ = structureDirty_ || movableStale_ ? ~uint64_t{0} : Transform::changes();
}

void WorldImpl::Step(float dt) {
    // Refuses zero, negative and not-a-number steps.
    if (!(dt > 0)) return;
    lastStep_ = dt;
    // The order matters: bodies must be final before joints and vehicles are built on them, and
    // poses moved by code must be in place before joints take their starting angles from them.
    Flush();
    for (auto& b : bodies_)
        if (b->alive) SyncBodySettings(*b);
    SyncTransforms();
    for (size_t k = 0; k < joints_.size(); ++k) CheckJoint(*joints_[k]);
    for (auto& v : vehicles_) EnsureVehicle(*v);

    for (auto& bp : bodies_) {
        BodyRec& b = *bp;
        if (!b.alive || !b.inWorld) continue;
        btRigidBody& body = *b.body;
        const Transform& t = b.comp->gameObject()->transform();
        if (!b.builtKinematic) {
            Rigidbody& rb = *b.comp;
            // Dividing by 1 + drag * dt slows the body but can never turn it round, however large
            // the drag: drag 2 with a step of 0.5 s halves the speed. Negative drag counts as
            // none.
            float lin = 1.0f / (1.0f + std::max(0.0f, rb.drag) * dt);
            float ang = 1.0f / (1.0f + std::max(0.0f, rb.angularDrag) * dt);
            body.setLinearVelocity(body.getLinearVelocity() * lin * body.getLinearFactor());
            body.setAngularVelocity(body.getAngularVelocity() * ang * body.getAngularFactor());
        } else if (b.hasMoveTarget) {
            // Only the world transform: Bullet takes the velocity from the move.
            body.setWorldTransform(ToBt(b.movePosition + b.moveRotation * b.com, b.moveRotation));
        }
        // The state before the solver changes it. The write-back below uses the object's position
        // and rotation from here to restore frozen axes.
        b.preLinear = body.getLinearVelocity();
        b.preAngular = body.getAngularVelocity();
        b.preCom = body.getCenterOfMassPosition();
        b.preObjPos = t.position();
        b.preObjRot = t.rotation();
    }

    // Wheels push before the step rather than as a Bullet action after it:
    // the spring then cancels this step's gravity, and a car at rest reads
    // zero velocity between steps instead of the spring's kick.
    for (auto& v : vehicles_) {
        ApplyVehicle(*v, dt);
        if (v->vehicle) v->vehicle->updateVehicle(dt);
    }

    // With 0 sub-steps Bullet makes exactly one step of length dt. It saves up no left-over time
    // and does not interpolate poses.
    world_->stepSimulation(dt, 0, dt);

    // Write poses back, parents before children.
    std::vector<std::pair<int, BodyRec*>> order;
    for (auto& bp : bodies_) {
        if (!bp->alive || !bp->inWorld) continue;
        // The depth is the number of ancestors. Moving a parent carries its children along, so a
        // child body written first would be shifted again by its parent. Equal depths stay in join
        // order.
        int depth = 0;
        for (const GameObject* o = bp->comp->gameObject()->transform().parent(); o;
             o = o->transform().parent())
            ++depth;
        order.push_back({depth, bp.get()});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, bp] : order) {
        BodyRec& b = *bp;
        Transform& t = b.comp->gameObject()->transform();
        if (b.builtKinematic) {
            if (b.hasMoveTarget) {
                t.SetPositionAndRotation(b.movePosition, b.moveRotation);
                // A target is good for one step. A kinematic body without one is left where it is,
                // since its pose comes from the scene and not from Bullet.
                b.hasMoveTarget = false;
                b.seenVersion = t.version();
            }
            continue;
        }
        btTransform pose = b.body->getWorldTransform();
        Quaternion rot = FromBt(pose.getRotation()).Normalized();
        RigidbodyConstraints c = b.comp->constraints();
        bool fixRot = HasConstraint(c, RigidbodyConstraints::FreezeRotation);
        if (fixRot) rot = b.preObjRot;
        // Undoes the shift to the centre of mass. It uses the final rotation, so this must come
        // after a frozen rotation has been put back.
        Vector3 pos = FromBt(pose.getOrigin()) - rot * b.com;
        // Frozen axes keep their exact values, whatever the solver rounded.
        if (HasConstraint(c, RigidbodyConstraints::FreezePositionX)) pos.x = b.preObjPos.x;
        if (HasConstraint(c, RigidbodyConstraints::FreezePositionY)) pos.y = b.preObjPos.y;
        if (HasConstraint(c, RigidbodyConstraints::FreezePositionZ)) pos.z = b.preObjPos.z;
        if (fixRot ||
            static_cast<int>(c) & static_cast<int>(RigidbodyConstraints::FreezePosition)) {
            // The corrected pose goes back into Bullet too, otherwise the rounding would stay in
            // the simulated body and add up over the steps.
            btTransform fixed = ToBt(pos + rot * b.com, rot);
            b.body->setWorldTransform(fixed);
            b.body->setInterpolationWorldTransform(fixed);
        }
        t.SetPositionAndRotation(pos, rot);
        // Notes the version that this write has just made, so SyncTransforms does not take it for
        // a move by code.
        b.seenVersion = t.version();
    }

    // Broken joints switch themselves off.
    std::vector<Ref<ConfigurableJoint>> broken;
    // Bullet switches a constraint off when its threshold is passed. The joints are only noted
    // here, as references, because the contact calls below may run game code that destroys some of
    // them.
    for (auto& j : joints_)
        if (j->alive && j->constraint && !j->constraint->isEnabled()) broken.push_back(j->comp);
    for (auto& v : vehicles_)
        if (v->alive) ReadVehicle(*v);

    // Called after all poses and wheel states have been written, so game code sees a finished
    // step.
    contacts_.AfterStep();
    for (auto& j : broken)
        if (ConfigurableJoint* joint = j.Get()) joint->SetEnabled(false);
}

// ---- queries ----------------------------------------------------------------------------

bool WorldImpl::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        int mask, QueryTriggerInteraction triggers, RaycastHit* hit) {
    // RaycastAll sorts by distance and then by join order, so the first entry is the nearest, and
    // ties come out the same on every run.
    auto hits = RaycastAll(origin, direction, maxDistance, mask, triggers);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

std::vector<RaycastHit> WorldImpl::RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance, int mask,
                                              QueryTriggerInteraction triggers) {
    // Brings in whatever code has moved or added since the last step, so the query sees the scene
    // as it is now.
    SyncTransforms();
    std::vector<RaycastHit> out;
    Vector3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return out;
    float len = std::min(maxDistance, kMaxQueryDistance);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    RayCallback cb(*this, from, to);
    cb.filter = {this, mask, WantsTriggers(triggers, queriesHitTriggers)};
    cb.all = true;
    world_->rayTest(from, to, cb);
    std::stable_sort(cb.found.begin(), cb.found.end(), [](const auto& a, const auto& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.rec->serial < b.rec->serial;
    });
    // The fraction runs over the shortened length: 0.2 of 50 is a distance of 10.
    for (const auto& f : cb.found)
        out.push_back(MakeHit(*f.rec, from.lerp(to, f.fraction), f.normal, f.fraction * len));
    return out;
}

std::vector<Collider*> WorldImpl::OverlapSphere(const Vector3& center, float radius, int mask,
                                                QueryTriggerInteraction triggers) {
    SyncTransforms();
    std::vector<Collider*> out;
    // A radius of zero is allowed and tests a ball of kMinExtent. Negative and not-a-number radii
    // find nothing.
    if (!(radius >= 0)) return out;
    btSphereShape sphere(std::max(radius, kMinExtent));
    // The probe is not added to the world. It has no Actor, and contactTest needs only its shape
    // and pose.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(*this);
    cb.query = &probe;
    cb.filter = {this, mask, WantsTriggers(triggers, queriesHitTriggers)};
    world_->contactTest(&probe, cb);
    std::vector<ColliderRec*> recs;
    for (auto& f : cb.found) recs.push_back(f.rec);
    std::sort(recs.begin(), recs.end(), SerialLess);
    for (ColliderRec* r : recs) out.push_back(r->comp);
    return out;
}

std::vector<RaycastHit> WorldImpl::SphereCast(const Vector3& origin, float radius,
                                              const Vector3& direction, float maxDistance, int mask,
                                              QueryTriggerInteraction triggers,
                                              bool includeStartOverlaps, bool nearestOnly) {
    SyncTransforms();
    std::vector<RaycastHit> out;
    Vector3 dir = direction.Normalized();
    // A distance of zero is accepted here, unlike in RaycastAll, because the overlaps at the start
    // can still be wanted.
    if (dir.SqrMagnitude() == 0 || !(radius > 0) || !(maxDistance >= 0)) return out;
    float len = std::min(maxDistance, kMaxQueryDistance);
    bool wantTriggers = WantsTriggers(triggers, queriesHitTriggers);

    // What the ball overlaps where it starts.
    std::vector<Collider*> start = OverlapSphere(origin, radius, mask, triggers);
    std::vector<const ColliderRec*> startRecs;
    for (Collider* c : start) startRecs.push_back(c->rec_);
    if (includeStartOverlaps)
        for (const ColliderRec* r : startRecs)
            out.push_back(MakeHit(*r, btVector3(0, 0, 0), ToBt(-dir), 0));
    if (len <= 0) return out;

    btSphereShape sphere(radius);
    SweepCallback cb(*this);
    cb.filter = {this, mask, wantTriggers};
    cb.all = !nearestOnly;
    cb.skip = startRecs;
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * len));
    cb.shape = &sphere;
    cb.from = from;
    cb.to = to;
    // The core of a ball is a single point, so both ends are the same and reach is the whole
    // radius.
    cb.coreA = cb.coreB = from.getOrigin();
    cb.reach = radius;
    world_->convexSweepTest(&sphere, from, to, cb);
    std::stable_sort(cb.found.begin(), cb.found.end(), [](const auto& a, const auto& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.rec->serial < b.rec->serial;
    });
    for (const auto& f : cb.found)
        out.push_back(MakeHit(*f.rec, f.point, f.normal, f.fraction * len));
    return out;
}

// ---- characters --------------------------------------------------------------------------

WorldImpl::Sweep WorldImpl::SweepCapsule(const ColliderRec& self, float radius, float halfCylinder,
                                         const btVector3& from, const btVector3& to) {
    Sweep s;
    // Moves shorter than about a millionth of a unit give no direction to sweep in and count as
    // free of hits.
    if ((to - from).length2() < 1e-12f) return s;
    // Bullet's capsule height is the straight part without the round ends, hence twice
    // halfCylinder.
    btCapsuleShape capsule(radius, 2 * halfCylinder);
    SweepCallback cb(*this);
    const GameObject* owner = self.comp->gameObject();
    // Every layer in the mask, no triggers, nothing from the character's own hierarchy, and only
    // layers its own layer collides with. The callback's all flag stays false, so only the nearest
    // hit is kept. Transforms are not synced here, so poses are those of the last sync.
    cb.filter = {this, -1, false, owner, self.object.get(), owner->layer};
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    cb.shape = &capsule;
    cb.from = a;
    cb.to = b;
    cb.coreA = from + btVector3(0, halfCylinder, 0);
    cb.coreB = from - btVector3(0, halfCylinder, 0);
    cb.reach = radius;
    world_->convexSweepTest(&capsule, a, b, cb);
    if (cb.found.empty()) return s;
    s.hit = true;
    s.fraction = cb.found.front().fraction;
    s.normal = cb.found.front().normal;
    if (s.normal.length2() > 0) s.normal.normalize();
    return s;
}

btVector3 WorldImpl::CapsulePenetration(const ColliderRec& self, float radius, float halfCylinder,
                                        const btVector3& center) {
    btCapsuleShape capsule(radius, 2 * halfCylinder);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    OverlapCallback cb(*this);
    cb.query = &probe;
    const GameObject* owner = self.comp->gameObject();
    cb.filter = {this, -1, false, owner, self.object.get(), owner->layer};
    world_->contactTest(&probe, cb);
    // Adds up one push per collider, its deepest, along the way out: 0.02 up from the floor and
    // 0.01 sideways from a wall give (0.01, 0.02, 0). The result is zero when nothing overlaps.
    btVector3 push(0, 0, 0);
    for (const auto& f : cb.found) push += f.push * f.depth;
    return push;
}

PhysicsWorld::Stats WorldImpl::stats() const {
    PhysicsWorld::Stats s;
    for (auto& b : bodies_)
        if (b->alive && b->inWorld) ++s.bodies;
    for (auto& c : colliders_) {
        // Solid parts of bodies have no object of their own and are not counted here. Characters
        // have one but belong to neither of the two counts.
        if (!c->alive || !c->object) continue;
        if (c->actor.kind == ActorKind::Static) ++s.staticColliders;
        if (c->actor.kind == ActorKind::Trigger) ++s.triggers;
    }
    for (auto& j : joints_)
        if (j->alive && j->constraint) ++s.joints;
    for (auto& v : vehicles_)
        if (v->alive && v->vehicle) ++s.vehicles;
    s.contacts = static_cast<int>(contacts_.touchingCount());
    return s;
}

// ---- wheel rays ----------------------------------------------------------------------------

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    // Like RayCallback, this solves boxes exactly while Bullet asks whether to test them, but it
    // keeps only the nearest hit and judges a body by one layer, as the pair rules do.
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        const WorldImpl& world;
        const BodyRec& chassis;
        int layer;
        Callback(const WorldImpl& w, const BodyRec& c, const btVector3& f, const btVector3& t)
            : ClosestRayResultCallback(f, t),
              world(w),
              chassis(c),
              layer(c.comp->gameObject()->layer) {
            m_flags = kRayFlags;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const Actor* a = ActorOf(o);
            if (!a || o == chassis.body.get()) return false;
            if (a->kind == ActorKind::Trigger) return false;
            if (a->body == &chassis) return false;
            int other = a->kind == ActorKind::Body ? a->body->comp->gameObject()->layer
                                                   : a->collider->comp->gameObject()->layer;
            if (!world.LayersCollide(layer, other)) return false;
            float f = 1;
            btVector3 n;
            switch (RayBox(o, m_rayFromWorld, m_rayToWorld, f, n)) {
                case BoxRay::NotABox:
                    return true;
                case BoxRay::Miss:
                    return false;
                case BoxRay::Hit: {
                    auto* self = const_cast<Callback*>(this);
                    // Fills in the same fields Bullet's own closest-hit callback would. The
                    // smaller fraction also lets Bullet pass over whatever lies farther away.
                    if (f < self->m_closestHitFraction) {
                        self->m_closestHitFraction = f;
                        self->m_collisionObject = o;
                        self->m_hitNormalWorld = n;
                        self->m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, f);
                    }
                    return false;
                }
            }
            return true;
        }
    };
    Callback cb(world_, chassis_, from, to);
    world_.bullet().rayTest(from, to, cb);
    // Null tells the vehicle that the wheel hangs in the air.
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    // The vehicle only tests whether this is null, and takes the point, normal and fraction from
    // the result.
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

}  // namespace engine::physics_internal
