#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/vehicle/CameraViewSetting.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace packages {
class TrafficBikeController;
class TrafficVehicleController;
}  // namespace packages

namespace game {

// The rider of a traffic bike. While `driving` the rider sits on the bike
// (its bodies kinematic, its colliders off); once the bike crashes (or
// `driving` is cleared) the rider falls off as a ragdoll, is thrown back off
// `forcePoint`, cries out unless the bike is merely empty, and is gone ten
// seconds later.
class BikeComponents : public engine::Component {
public:
    engine::Ref<engine::GameObject> handleTrigger, sitPoint, driver;
    std::vector<engine::AudioClip> deathSoundClips;
    bool driving = true;
    engine::Ref<engine::Rigidbody> forcePoint;
    CameraViewSetting cameraViewSetting;  // not read here
    engine::Ref<packages::TrafficBikeController> bikeControl;
    engine::Ref<packages::TrafficVehicleController> aiVechicle;
    bool isRiderKill = false;
    engine::Ref<engine::GameObject> player;

    // The rider falls off; the bike stands, empty.
    void deadRider();
    // `player` goes limp.
    void PlayerRagDoll();

protected:
    void Start() override;
    void Update() override;

private:
    static void Ragdoll(engine::GameObject& figure);
    void LetGoOfRider();
};

}  // namespace game
