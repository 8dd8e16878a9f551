#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/Records.h"

namespace engine {
class CharacterController;
class GameObject;
}  // namespace engine

namespace engine::physics_internal {

// The Bullet world behind PhysicsWorld and the bookkeeping that ties
// components to Bullet objects. See PhysicsWorld.h for the order of a step.
class WorldImpl {
public:
    WorldImpl();
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    // ---- components join and leave
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    // With sendExits, every trigger and collision it was in ends with its exit calls.
    void RemoveCollider(Collider& collider, bool sendExits);
    void ColliderChanged(ColliderRec& rec);
    void AddJoint(ConfigurableJoint& joint);
    void RemoveJoint(ConfigurableJoint& joint);
    VehicleRec* AddVehicle(RaycastVehicle& vehicle);
    void RemoveVehicle(VehicleRec* rec);

    // ---- bodies
    void BodyModeChanged(BodyRec& body);  // kinematic flag
    void BodyConstraintsChanged(BodyRec& body);
    // Applies pending changes so that the body's Bullet state is current.
    void PrepareBody(BodyRec& body);

    // ---- the step
    void Flush();
    void SyncTransforms();
    void Step(float dt);

    // ---- settings
    btVector3 gravity() const { return gravity_; }
    void SetGravity(const btVector3& g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const;
    bool queriesHitTriggers = true;

    // ---- queries
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance, int mask,
                                       QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int mask,
                                         QueryTriggerInteraction triggers);
    // With includeStartOverlaps, colliders the ball overlaps at the start come
    // first; without, they are left out.
    std::vector<RaycastHit> SphereCast(const Vector3& origin, float radius,
                                       const Vector3& direction, float maxDistance, int mask,
                                       QueryTriggerInteraction triggers, bool includeStartOverlaps,
                                       bool nearestOnly);

    // ---- character controllers
    struct Sweep {
        bool hit = false;
        float fraction = 1;
        btVector3 normal{0, 1, 0};
    };
    // An upright capsule swept from `from` to `to` (centres), against solid
    // colliders the character's layer collides with, its own hierarchy left out.
    Sweep SweepCapsule(const ColliderRec& self, float radius, float halfCylinder,
                       const btVector3& from, const btVector3& to);
    // How far to move the capsule at `center` to get it out of what it overlaps.
    btVector3 CapsulePenetration(const ColliderRec& self, float radius, float halfCylinder,
                                 const btVector3& center);
    // Puts the character's own collision object where its transform says.
    void PlaceCharacter(ColliderRec& rec);

    // ---- lookups used by the contact tracker and callbacks
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    ColliderRec* ColliderRecOf(const btCollisionObject* object, int childIndex) const;
    bool PairAllowed(const btCollisionObject& a, const btCollisionObject& b) const;
    bool BroadphasePairAllowed(const btCollisionObject& a, const btCollisionObject& b) const;
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    btCollisionDispatcher& dispatcher() { return *dispatcher_; }

    // Every Bullet object that may be awake (bodies, characters, triggers
    // riding on bodies), in Bullet's own order of objects.
    void AwakeObjects(std::vector<btCollisionObject*>& out);
    // Every rigid body in the world, in the order they were made.
    void Bodies(std::vector<btRigidBody*>& out) const;

    PhysicsWorld::Stats stats() const;
    float lastStep() const { return lastStep_; }

private:
    void Compact();
    void RefreshMovable();
    // Calls `f` with each rigid body now in Bullet's world, in the order they were made.
    template <class F>
    void ForEachBodyInWorld(F f) const {
        for (const auto& b : bodies_)
            if (b->alive && b->inWorld && b->body) f(b->body.get());
    }
    void SetupCollider(ColliderRec& rec);
    void DetachCollider(ColliderRec& rec);
    bool BuildShape(ColliderRec& rec);
    void RebuildBody(BodyRec& body);
    void SyncBodySettings(BodyRec& body);
    void ApplyMassProps(BodyRec& body);
    void ApplyFactors(BodyRec& body);
    bool ChildStillFits(ColliderRec& rec) const;
    std::vector<LocalPose> ChainOf(const ColliderRec& rec) const;
    void PlaceStandalone(ColliderRec& rec);
    void MarkSubtree(GameObject& root);
    BodyRec* FindOwner(const Collider& collider) const;
    void BuildJoint(JointRec& joint);
    void DropJoint(JointRec& joint);
    void CheckJoint(JointRec& joint);
    void EnsureVehicle(VehicleRec& vehicle);
    void ApplyVehicle(VehicleRec& vehicle, float dt);
    void ReadVehicle(VehicleRec& vehicle);
    int LayerOf(const Actor& actor) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    btEmptyShape emptyShape_;

    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    // The colliders that are not fixed, in the order of colliders_; made
    // again after every flush that changed the lists.
    std::vector<ColliderRec*> movable_;
    bool movableStale_ = true;
    // Transform::changes() when the last sync finished: queries in a row
    // with nothing moved between them need not look again.
    uint64_t syncedChanges_ = ~uint64_t{0};
    std::vector<std::unique_ptr<JointRec>> joints_;
    std::vector<std::unique_ptr<VehicleRec>> vehicles_;
    uint64_t nextSerial_ = 1;
    bool structureDirty_ = false;
    bool hasDead_ = false;
    int flushDepth_ = 0;
    float lastStep_ = 0.02f;
    btVector3 gravity_{0, -9.81f, 0};
    std::array<uint32_t, 32> ignore_{};  // bit b of ignore_[a]: layers a and b pass through
    ContactTracker contacts_;
};

}  // namespace engine::physics_internal
