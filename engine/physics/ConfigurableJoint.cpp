/*
 * Enters a joint into the physics world when it is enabled and takes it out when it is disabled or
 * deleted. The world does the work on the constraint; this class holds the settings and the link
 * to its record.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

ConfigurableJoint::~ConfigurableJoint() {
    if (rec_) rec_->world->RemoveJoint(*this);
}

void ConfigurableJoint::OnEnable() {
    PhysicsWorld::Current().impl().AddJoint(*this);
}

void ConfigurableJoint::OnDisable() {
    if (rec_) rec_->world->RemoveJoint(*this);
}

bool ConfigurableJoint::IsActive() const {
    // A record alone is not enough: a joint that is registered but has no constraint reports
    // false.
    return rec_ && rec_->constraint;
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::ConfigurableJoint, "ConfigurableJoint") {
    using J = engine::ConfigurableJoint;
    // These are plain fields without setters, so writing one makes no call to the world from here.
    type.Field("connectedBody", &J::connectedBody)
        .Field("anchor", &J::anchor)
        .Field("connectedAnchor", &J::connectedAnchor)
        .Field("xMotion", &J::xMotion)
        .Field("yMotion", &J::yMotion)
        .Field("zMotion", &J::zMotion)
        .Field("angularXMotion", &J::angularXMotion)
        .Field("angularYMotion", &J::angularYMotion)
        .Field("angularZMotion", &J::angularZMotion)
        .Field("linearLimit", &J::linearLimit)
        .Field("angularXLimit", &J::angularXLimit)
        .Field("angularYLimit", &J::angularYLimit)
        .Field("angularZLimit", &J::angularZLimit)
        .Field("enableCollision", &J::enableCollision)
        .Field("breakForce", &J::breakForce);
}
