#pragma once
// What the physics world keeps for each physics component. Internal to the
// physics sources.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/object/Object.h"
#include "engine/physics/RaycastVehicle.h"

namespace engine {
class Collider;
class ConfigurableJoint;
class Rigidbody;
}  // namespace engine

namespace engine::physics_internal {

class WorldImpl;
class VehicleRaycaster;
struct BodyRec;
struct ColliderRec;

enum class ActorKind { Static, Trigger, Body, Character };

// What every Bullet collision object's user pointer names.
struct Actor {
    ActorKind kind = ActorKind::Static;
    BodyRec* body = nullptr;          // Body: itself; Trigger: the body it rides on, if any
    ColliderRec* collider = nullptr;  // Static, Trigger, Character: the collider
};

struct LocalPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool operator==(const LocalPose&) const = default;
};

struct ColliderRec {
    WorldImpl* world = nullptr;
    Collider* comp = nullptr;
    uint64_t serial = 0;
    bool alive = true;
    bool isCharacter = false;
    bool needsSetup = true;
    bool excluded = false;  // refused (bad mesh, mesh under a body): takes no part
    bool fixed = false;     // a standalone collider on a static object: never moves
    bool trigger = false;   // as set up
    // The body whose compound holds this collider (solid) or that it rides on (trigger).
    BodyRec* owner = nullptr;
    int childIndex = -1;  // in the owner's compound
    std::unique_ptr<btCollisionShape> shape;
    // Triangle data the mesh shape points into.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // Standalone objects: static solids, triggers, character controllers.
    std::unique_ptr<btCollisionObject> object;
    Actor actor;
    uint64_t seenVersion = ~uint64_t{0};
    Vector3 builtScale;
    // Pose of the shape in the owner object's frame (rotation and scale of
    // the owner applied), and the local poses from the collider's object up
    // to the owner's, to notice when a child moved inside the body.
    Vector3 relPosition;
    Quaternion relRotation;
    std::vector<LocalPose> chain;
    float volume = 0;
};

struct BodyRec {
    WorldImpl* world = nullptr;
    Rigidbody* comp = nullptr;
    uint64_t serial = 0;
    bool alive = true;
    bool dirty = true;
    bool inWorld = false;
    bool resetVelocity = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRec*> children;  // compound order
    Actor actor;
    // From the object's origin to the body's origin (its centre of mass), in
    // the object's rotated frame with its scale applied.
    Vector3 com;
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};  // per kilogram
    uint64_t generation = 0;                  // bumps on every rebuild
    uint64_t seenVersion = ~uint64_t{0};
    Vector3 builtScale;
    bool builtKinematic = false;
    float builtMass = 0;
    bool builtGravity = true;
    bool builtAutoCom = true;
    Vector3 builtComField;
    bool massWarned = false;
    // Just before the step.
    btVector3 preLinear, preAngular, preCom;
    Vector3 preObjPos;
    Quaternion preObjRot;
    // Kinematic MovePosition / MoveRotation.
    bool hasMoveTarget = false;
    Vector3 movePosition;
    Quaternion moveRotation;
};

struct JointSettings {
    ObjectId connected;
    Vector3 anchor, connectedAnchor;
    int motion[6] = {};
    float linearLimit = 0, angularLimit[3] = {};
    bool enableCollision = false;
    float breakForce = 0;
    bool operator==(const JointSettings&) const = default;
};

struct JointRec {
    WorldImpl* world = nullptr;
    ConfigurableJoint* comp = nullptr;
    bool alive = true;
    bool dirty = true;
    bool warned = false;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    uint64_t genA = 0, genB = 0;
    JointSettings settings;
};

struct WheelControl {
    float drive = 0, brake = 0, steerDegrees = 0;
};

struct VehicleRec {
    WorldImpl* world = nullptr;
    RaycastVehicle* owner = nullptr;
    bool alive = true;
    std::vector<RaycastVehicle::Wheel> wheels;
    std::vector<WheelControl> controls;
    std::vector<RaycastVehicle::WheelState> states;
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    BodyRec* builtFor = nullptr;
};

}  // namespace engine::physics_internal
