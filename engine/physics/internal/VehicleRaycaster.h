#pragma once
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

namespace engine::physics_internal {

class WorldImpl;
struct BodyRec;

// The rays under a vehicle's wheels: they see solid colliders the chassis's
// layer collides with, never triggers, the chassis itself or what rides on it.
class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(WorldImpl& world, BodyRec& chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

private:
    WorldImpl& world_;
    BodyRec& chassis_;
};

}  // namespace engine::physics_internal
