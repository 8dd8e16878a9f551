#pragma once
#include <limits>

#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {

class Rigidbody;

namespace physics_internal {
class WorldImpl;
struct JointRec;
}  // namespace physics_internal

enum class JointMotion : int { Locked = 0, Limited = 1, Free = 2 };

// Ties the body on this object to `connectedBody` (or to a fixed point in the
// world when there is none). `anchor` is a point in this object's own space,
// `connectedAnchor` one in the connected body's own space (world space
// without a body); the joint pulls the two together. Each of the three
// linear and three angular axes (this object's axes as they were when the
// joint was made) is locked, limited or free. The defaults make a tow hitch:
// the points are held together and the bodies turn freely about them.
//
// The joint needs a Rigidbody on its own object; without one it does nothing
// and says so in the log. It is rebuilt whenever one of its settings or
// bodies changes, which resets its rest orientation to the current one.
class ConfigurableJoint : public Component {
public:
    ~ConfigurableJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 connectedAnchor;
    JointMotion xMotion = JointMotion::Locked;
    JointMotion yMotion = JointMotion::Locked;
    JointMotion zMotion = JointMotion::Locked;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;
    float linearLimit = 0.0f;     // metres either way, for limited linear axes
    float angularXLimit = 45.0f;  // degrees either way, for limited angular axes
    float angularYLimit = 45.0f;  // at most 90
    float angularZLimit = 45.0f;
    // Whether the two bodies still collide with each other.
    bool enableCollision = false;
    // Above this force (newtons) the joint breaks: it is disabled for good.
    float breakForce = std::numeric_limits<float>::infinity();

    // True while the joint acts on its bodies.
    bool IsActive() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_internal::WorldImpl;
    physics_internal::JointRec* rec_ = nullptr;
};

}  // namespace engine
