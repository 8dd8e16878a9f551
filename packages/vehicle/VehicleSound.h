#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace packages {

class VehicleController;

// The engine sound of a vehicle. Every frame while enabled its pitch eases
// towards minPitch + (maxPitch - minPitch) x the controller's revs, and its
// volume towards idleVolume .. fullVolume by how hard the throttle is
// pressed. Playing the sound comes with the audio layer; the values here are
// what it will play. While disabled the values stay where they were.
class VehicleSound : public engine::Component {
public:
    float minPitch = 0.6f;
    float maxPitch = 1.6f;
    float idleVolume = 0.4f;
    float fullVolume = 1.0f;
    float response = 6.0f;  // how quickly pitch and volume follow, per second
    // The controller it listens to; the one on the same object when not set.
    engine::Ref<VehicleController> controller;

    float pitch() const { return pitch_; }
    float volume() const { return volume_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool started_ = false;
    float pitch_ = 0.6f;
    float volume_ = 0.4f;
};

}  // namespace packages
