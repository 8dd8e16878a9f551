/*
 * Turns a bike's rider into a ragdoll when the bike crashes and lets the body go. Update watches
 * the bike controller and, once driving is false, frees the rider's bodies, throws them, plays a
 * cry and detaches the rider; LetGoOfRider then empties driver, which keeps the fall from
 * repeating. deadRider reaches the same end without the throw or the cry, and PlayerRagDoll
 * applies the ragdoll step to a separate figure. The codec near the end lets the component's
 * camera view setting be read from and written to JSON.
 */
#include "game/vehicle/BikeComponents.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/presentation/behaviours/DestroyObject.h"
#include "packages/traffic/TrafficBikeController.h"
#include "packages/traffic/TrafficVehicleController.h"

namespace game {

using engine::GameObject;
using packages::TrafficVehicleController;

namespace {
// How long a fallen rider lies there.
constexpr float kRiderLies = 10.0f;
// How hard the crash throws the rider back (m/s).
constexpr float kThrow = 40.0f;
}  // namespace

// References already set are kept; only empty ones are filled from this object's own components.
void BikeComponents::Start() {
    if (!aiVechicle) aiVechicle = GetComponent<TrafficVehicleController>();
    if (!bikeControl) bikeControl = GetComponent<packages::TrafficBikeController>();
}

// Hands the figure to physics by making its bodies dynamic and enabling its colliders. Animators
// are left alone, so a caller with an animated figure must stop it first, as PlayerRagDoll does.
void BikeComponents::Ragdoll(GameObject& figure) {
    for (engine::Rigidbody* rb : figure.GetComponentsInChildren<engine::Rigidbody>(true))
        rb->SetIsKinematic(false);
    for (engine::Collider* c : figure.GetComponentsInChildren<engine::Collider>(true))
        c->SetEnabled(true);
}

// The driver must be alive here, as it is used without a check; deadRider and Update both test it
// before calling.
void BikeComponents::LetGoOfRider() {
    GameObject* rider = driver.Get();
    // The rider goes on its own, whatever becomes of the bike meanwhile.
    rider->AddComponent<DestroyObject>()->time = kRiderLies;
    rider->transform().SetParent(nullptr, true);
    // With driver empty, Update returns early on later frames, so the rider is thrown and heard at
    // most once.
    driver = {};
}

// The bike is marked empty even when no rider is left. As the driver is cleared in the same call,
// Update does not throw the rider afterwards.
void BikeComponents::deadRider() {
    if (TrafficVehicleController* bike = aiVechicle.Get())
        bike->status = TrafficVehicleController::kEmpty;
    GameObject* rider = driver.Get();
    if (!rider) return;
    Ragdoll(*rider);
    LetGoOfRider();
}

void BikeComponents::PlayerRagDoll() {
    GameObject* p = player.Get();
    if (!p) return;
    if (auto* animator = p->GetComponentInChildren<engine::Animator>()) animator->SetEnabled(false);
    Ragdoll(*p);
}

void BikeComponents::Update() {
    // A crash only ever clears driving; nothing here sets it again. Clearing the field from
    // elsewhere makes the rider fall in the same way.
    if (packages::TrafficBikeController* bike = bikeControl.Get())
        if (bike->crashed()) driving = false;
    GameObject* rider = driver.Get();
    if (!rider || driving) return;
    Ragdoll(*rider);
    // VelocityChange disregards mass, so the body gains the same 40 m/s against its own forward
    // direction however heavy it is.
    if (engine::Rigidbody* body = forcePoint.Get())
        body->AddForce(body->gameObject()->transform().forward() * -kThrow,
                       engine::ForceMode::VelocityChange);
    TrafficVehicleController* bike = aiVechicle.Get();
    // Without a traffic controller this is false, so the rider still cries out.
    bool empty = bike && bike->status == TrafficVehicleController::kEmpty;
    if (!empty && !deathSoundClips.empty())
        if (auto* voice = rider->GetComponent<engine::AudioSource>()) {
            // The test for an empty list above matters here: with no clips there would be no index
            // to pick.
            int k = engine::Engine::Current().random().Range(
                0, static_cast<int>(deathSoundClips.size()));
            voice->PlayOneShot(deathSoundClips[static_cast<size_t>(k)]);
        }
    LetGoOfRider();
}

}  // namespace game

namespace engine {

// This specialization has to stand before the registration below, which needs it for the
// cameraViewSetting field.
template <>
struct FieldCodec<game::CameraViewSetting> {
    static constexpr const char* Name = "camera view setting";
    static game::CameraViewSetting Read(const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object())
            throw FieldError(std::string("expected a camera view setting object, got ") +
                             JsonKind(j));
        // Reading starts from the struct's defaults, so a key that is absent keeps its default: an
        // object with only height changes nothing else. An unknown key throws, which brings a
        // misspelt name to light at load time.
        game::CameraViewSetting s;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "cameraViews")
                s.cameraViews = FieldCodec<std::vector<Ref<GameObject>>>::Read(*it, ctx);
            else if (key == "distance")
                s.distance = FieldCodec<float>::Read(*it, ctx);
            else if (key == "height")
                s.height = FieldCodec<float>::Read(*it, ctx);
            else if (key == "Angle")
                s.Angle = FieldCodec<float>::Read(*it, ctx);
            else
                throw FieldError("unknown camera view setting key \"" + key +
                                 "\" (known: cameraViews, distance, height, Angle)");
        }
        return s;
    }
    // These key names must match the ones Read accepts, or data saved here would be refused on
    // loading.
    static nlohmann::json Write(const game::CameraViewSetting& s, SaveContext& ctx) {
        return {
            {"cameraViews", FieldCodec<std::vector<Ref<GameObject>>>::Write(s.cameraViews, ctx)},
            {"distance", s.distance},
            {"height", s.height},
            {"Angle", s.Angle}};
    }
};

}  // namespace engine

using game::BikeComponents;

KERBSIDE_COMPONENT(BikeComponents, "BikeComponents") {
    type.Field("handleTrigger", &BikeComponents::handleTrigger)
        .Field("sitPoint", &BikeComponents::sitPoint)
        .Field("driver", &BikeComponents::driver)
        .Field("deathSoundClips", &BikeComponents::deathSoundClips)
        .Field("driving", &BikeComponents::driving)
        .Field("forcePoint", &BikeComponents::forcePoint)
        .Field("cameraViewSetting", &BikeComponents::cameraViewSetting)
        .Field("bikeControl", &BikeComponents::bikeControl)
        .Field("aiVechicle", &BikeComponents::aiVechicle)
        .Field("isRiderKill", &BikeComponents::isRiderKill)
        .Field("player", &BikeComponents::player)
        .Op("deadRider", &BikeComponents::deadRider)
        .Op("PlayerRagDoll", &BikeComponents::PlayerRagDoll);
}
