/*
 * Holds one vehicle's record and works on its saved unlock state, its wheels and its horn. The key
 * methods build the names of saved entries from the vehicle's type and VehicleID, and Start uses
 * three of them to write first values into a new save. The wheel and horn methods act on the
 * movers and the audio source that the record points to.
 */
#include "game/menus/VehicleAttributes.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/state/StaticVariables.h"
#include "packages/movers/AutoMoveAndRotate.h"

namespace game {

using SV = StaticVariables;

namespace {
bool Delivery(const VehicleAttributes& v) {
    return v.vehicleType == VehicleType::DeliveryVehicle;
}
}  // namespace

// Each key starts from one of two bases, so a delivery vehicle and another vehicle may both have
// id 3 without sharing an entry. Changing VehicleID or vehicleType cuts a vehicle off from what a
// save holds for it.
std::string VehicleAttributes::RewardTypeKey() const {
    return SV::Key(Delivery(*this) ? SV::VehicleRewardTypeDV : SV::VehicleRewardTypePV, VehicleID);
}
std::string VehicleAttributes::VidsToWatchKey() const {
    return SV::Key(Delivery(*this) ? SV::VidsToWatchToUnlockDV : SV::VidsToWatchToUnlockPV,
                   VehicleID);
}
std::string VehicleAttributes::VidsWatchedKey() const {
    return SV::Key(Delivery(*this) ? SV::VidsWatchedToUnlockDV : SV::VidsWatchedToUnlockPV,
                   VehicleID);
}
std::string VehicleAttributes::TrialKey() const {
    return SV::Key(Delivery(*this) ? SV::VehicleTrialPrefsDV : SV::VehicleTrialPrefsPV, VehicleID);
}
std::string VehicleAttributes::OwnedKey() const {
    return SV::Key(Delivery(*this) ? SV::VehiclePrefsDelivery : SV::VehiclePrefs, VehicleID);
}

// The reward type key alone stands for all three entries: when it exists the counts are not
// written, so the number of videos watched is kept.
void VehicleAttributes::Start() {
    // Written once: later changes of the record do not reach an existing save.
    if (engine::Prefs::HasKey(RewardTypeKey())) return;
    engine::Prefs::SetString(RewardTypeKey(), VehicleRewardTypeName(vehicleRewardType));
    engine::Prefs::SetInt(VidsToWatchKey(), vidsToWatchToUnlock);
    engine::Prefs::SetInt(VidsWatchedKey(), 0);
}

void VehicleAttributes::Wheels_Rot(float speed) {
    for (auto& w : WheelsRot)
        if (packages::AutoMoveAndRotate* r = w.Get()) {
            // The speed goes in before the mover is enabled, so it does not start at a former
            // speed. It turns about x in degrees per second: 360 is one turn a second, and a
            // negative value turns the other way.
            r->rotateDegreesPerSecond = {speed, 0, 0};
            r->SetEnabled(true);
        }
}

void VehicleAttributes::Stop_Wheels_Rot() {
    // Only disabled: the last speed stays in the mover until Wheels_Rot sets a new one.
    for (auto& w : WheelsRot)
        if (packages::AutoMoveAndRotate* r = w.Get()) r->SetEnabled(false);
}

void VehicleAttributes::InvokeHorn() {
    // The call goes by name, so keep this string in step with the "PlayHorn" entry registered
    // below.
    Invoke("PlayHorn", kHornDelay);
}

void VehicleAttributes::PlayHorn() {
    engine::GameObject* model = VehicleModel.Get();
    // The source sits on the model, not on this object, and is looked up at the moment of playing;
    // with either missing the horn stays silent.
    auto* source = model ? model->GetComponent<engine::AudioSource>() : nullptr;
    if (source) source->PlayOneShot(HornSFX);
}

}  // namespace game

using game::VehicleAttributes;

KERBSIDE_COMPONENT(VehicleAttributes, "VehicleAttributes") {
    type.Field("VehicleID", &VehicleAttributes::VehicleID)
        .Field("vehicleType", &VehicleAttributes::vehicleType)
        .Field("vehicleRewardType", &VehicleAttributes::vehicleRewardType)
        .Field("vidsToWatchToUnlock", &VehicleAttributes::vidsToWatchToUnlock)
        .Field("VehicleTitle", &VehicleAttributes::VehicleTitle)
        .Field("VehicleModel", &VehicleAttributes::VehicleModel)
        .Field("VehicleMesh", &VehicleAttributes::VehicleMesh)
        .Field("VehicleParticles", &VehicleAttributes::VehicleParticles)
        .Field("VehicleLights", &VehicleAttributes::VehicleLights)
        .Field("VehicleInitialPos", &VehicleAttributes::VehicleInitialPos)
        .Field("VehicleFinalPos", &VehicleAttributes::VehicleFinalPos)
        .Field("VehicleCamTarget", &VehicleAttributes::VehicleCamTarget)
        .Field("HornSFX", &VehicleAttributes::HornSFX)
        .Field("WheelsRot", &VehicleAttributes::WheelsRot)
        .Field("forward_WheelRotSpeed", &VehicleAttributes::forward_WheelRotSpeed)
        .Field("reverse_WheelRotSpeed", &VehicleAttributes::reverse_WheelRotSpeed)
        .Field("Price", &VehicleAttributes::Price)
        .Field("handling", &VehicleAttributes::handling)
        .Field("brake", &VehicleAttributes::brake)
        .Field("power", &VehicleAttributes::power)
        .Field("maxSpeed", &VehicleAttributes::maxSpeed)
        .Op("InvokeHorn", &VehicleAttributes::InvokeHorn)
        .Op("PlayHorn", &VehicleAttributes::PlayHorn)
        .Op("Stop_Wheels_Rot", &VehicleAttributes::Stop_Wheels_Rot);
}
