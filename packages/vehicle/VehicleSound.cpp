/*
 * Turns the controller's revs and throttle into a target pitch and volume each frame, and eases
 * the stored values towards them. Without a controller both targets are the idle ones.
 */
#include "packages/vehicle/VehicleSound.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/vehicle/VehicleController.h"

namespace packages {

void VehicleSound::OnEnable() {
    // Only the first enable starts from idle; later ones carry on from the values kept.
    if (!started_) {
        pitch_ = minPitch;
        volume_ = idleVolume;
        started_ = true;
    }
}

void VehicleSound::Update() {
    VehicleController* c = controller.Get();
    if (!c) c = GetComponent<VehicleController>();
    float revs = c ? c->revs() : 0.0f;
    // Reversing has a negative throttle but loads the engine just the same.
    float load = c ? std::min(1.0f, std::fabs(c->throttleInput)) : 0.0f;
    float wantPitch = minPitch + (maxPitch - minPitch) * revs;
    float wantVolume = idleVolume + (fullVolume - idleVolume) * load;
    // Framerate-independent easing.
    float k = 1.0f - std::exp(-std::max(0.0f, response) * engine::Time::deltaTime());
    // At response 6 and a 1/60 s frame, k is about 0.095, so roughly a tenth of the gap closes. A
    // response of zero or less freezes both values.
    pitch_ += (wantPitch - pitch_) * k;
    volume_ += (wantVolume - volume_) * k;
}

}  // namespace packages

using packages::VehicleSound;

KERBSIDE_COMPONENT(VehicleSound, "VehicleSound") {
    type.Field("minPitch", &VehicleSound::minPitch)
        .Field("maxPitch", &VehicleSound::maxPitch)
        .Field("idleVolume", &VehicleSound::idleVolume)
        .Field("fullVolume", &VehicleSound::fullVolume)
        .Field("response", &VehicleSound::response)
        .Field("controller", &VehicleSound::controller);
}
