#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/state/VehicleType.h"

namespace engine {
class GameObject;
}
namespace packages {
class AutoMoveAndRotate;
}

namespace game {

// One vehicle of the garage: its model in the garage set, its price, its
// four performance values (0..1) and how it can be had without paying.
// VehicleID is its position in its list and names its saved keys.
class VehicleAttributes : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    int VehicleID = 0;
    VehicleType vehicleType = VehicleType::PassengerVehicle;
    VehicleRewardType vehicleRewardType = VehicleRewardType::TryableVehicle;
    int vidsToWatchToUnlock = 0;
    std::string VehicleTitle = "Tuk Tuk";
    ObjectRef VehicleModel, VehicleMesh, VehicleParticles, VehicleLights;
    ObjectRef VehicleInitialPos, VehicleFinalPos, VehicleCamTarget;
    engine::AudioClip HornSFX;
    std::vector<engine::Ref<packages::AutoMoveAndRotate>> WheelsRot;
    float forward_WheelRotSpeed = 360;
    float reverse_WheelRotSpeed = -360;
    int Price = 0;
    float handling = 0, brake = 0, power = 0, maxSpeed = 0;

    // Every wheel spinner turns `speed` degrees a second about its x axis.
    void Wheels_Rot(float speed);
    void Stop_Wheels_Rot();
    // The horn 1.25 s from now; CancelInvoke("PlayHorn") calls it off.
    void InvokeHorn();
    // Once, on the model's own sound source.
    void PlayHorn();

    // The saved reward keys of this vehicle's family ("...PV" or "...DV" + VehicleID).
    std::string RewardTypeKey() const;
    std::string VidsToWatchKey() const;
    std::string VidsWatchedKey() const;
    std::string TrialKey() const;
    std::string OwnedKey() const;

    static constexpr float kHornDelay = 1.25f;

protected:
    void Start() override;
};

}  // namespace game
