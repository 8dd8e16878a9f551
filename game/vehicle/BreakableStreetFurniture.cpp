/*
 * Swaps baked city props near the player's vehicle for live copies, and back again. OnEnable needs
 * a built city before it starts the LookRound routine, which calls Sweep at each interval. Sweep
 * first retires copies held in live_, then fills props that have come near through Take, which
 * draws on spares_ before it instantiates anything. Between sweeps a prop index is in live_ or in
 * knocked_ but not in both, and an index found in either gets no second copy.
 */
#include "game/vehicle/BreakableStreetFurniture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/vehicle/FireHydrantCollisionControl.h"
#include "game/vehicle/StreetLightCollisionControl.h"
#include "packages/roads/City.h"

namespace game {

using engine::GameObject;
using engine::Vector3;

namespace {

// Knocked over, or already gone: any breaking part that has been hit, or none left.
bool Broken(const GameObject& copy) {
    bool parts = false;
    for (const auto* c : copy.GetComponentsInChildren<StreetLightCollisionControl>(true)) {
        if (c->once) return true;
        parts = true;
    }
    for (const auto* c : copy.GetComponentsInChildren<FireHydrantCollisionControl>(true)) {
        if (c->once) return true;
        parts = true;
    }
    return !parts;
}

}  // namespace

void BreakableStreetFurniture::OnEnable() {
    const std::string where = "BreakableStreetFurniture on '" + gameObject()->Path() + "'";
    packages::City* city = GetComponent<packages::City>();
    // A City on this component's own object wins over the scene's instance.
    if (!city) city = packages::City::Instance();
    if (!city || !city->built()) {
        engine::Log::Error(where +
                           ": no built City on its object or in the scene: the street "
                           "furniture stays baked");
        return;
    }
    // A negative margin would put the give-back distance inside `radius`: with 35 and -5, a copy
    // 32 m away would be taken back for being past 30 and placed again in the same sweep.
    if (margin < 0) {
        engine::Log::Error(where + ": margin " + std::to_string(margin) +
                           " is negative; using 0 (copies would come and go every look)");
        margin = 0;
    }
    city_ = city;
    routine_ = StartRoutine(LookRound());
}

void BreakableStreetFurniture::OnDisable() {
    // What stands stays standing; switched on again, it carries on from there.
    StopRoutine(routine_);
}

engine::Routine BreakableStreetFurniture::LookRound() {
    // From the next frame: by then the level has put the vehicle where it starts.
    co_await engine::NextFrame();
    while (true) {
        Sweep();
        // `interval` is read anew each round, so a changed value counts from the next wait.
        co_await engine::Wait(interval);
    }
}

void BreakableStreetFurniture::Sweep() {
    // Counts calls, including those that end early for want of a city or a vehicle.
    ++sweeps_;
    packages::City* city = city_.Get();
    GameManager* gm = ReferenceManager::CurrentGameManager();
    GameObject* vehicle = gm ? gm->CurrentVehicle.Get() : nullptr;
    if (!city || !vehicle) return;
    // The props are in the city's frame.
    const engine::Transform& frame = city->gameObject()->transform();
    const Vector3 at = frame.InverseTransformPoint(vehicle->transform().position());

    // First what was broken or left behind, so its copy can serve again at once.
    for (auto it = live_.begin(); it != live_.end();) {
        const size_t prop = it->first;
        GameObject* copy = it->second.copy.Get();
        if (!copy || Broken(*copy)) {
            // A copy that no longer exists is filed here too, as a null reference. The key alone
            // makes IsKnocked true and keeps the prop from being filled again.
            knocked_[prop] = copy;
            it = live_.erase(it);
            continue;
        }
        // With the defaults a copy is placed within 35 m and given back beyond 45 m. Between the
        // two nothing changes, so a vehicle moving to and fro across the 35 m edge does not make
        // the prop swap each time.
        if (Vector3::Distance(city->Prop(prop)->position, at) > radius + margin) {
            copy->SetActive(false);
            spares_[it->second.kind].push_back(copy);
            city->ShowProp(prop);
            it = live_.erase(it);
            continue;
        }
        ++it;
    }

    for (size_t prop : city->BreakablePropsNear(at, radius)) {
        if (IsLive(prop) || IsKnocked(prop)) continue;
        const packages::CityProp* p = city->Prop(prop);
        Kind kind;
        if (p->kind == "lamp")
            kind = kLamp;
        else if (p->kind == "hydrant")
            kind = kHydrant;
        else
            continue;  // a kind with no template stays baked
        GameObject* copy = Take(kind);
        // The baked prop is hidden only further down, once its copy stands, so a failed Take
        // leaves no gap in the street.
        if (!copy) continue;
        // A lamp baked at yaw 30 gets a copy at 120 with the default lampYaw of 90; the city's own
        // rotation is then applied on top.
        const float yaw = p->yaw + (kind == kLamp ? lampYaw : hydrantYaw);
        // Posed before it is switched on, because a spare still has the place and heading of the
        // prop it last stood for.
        copy->transform().SetPositionAndRotation(
            frame.TransformPoint(p->position),
            frame.rotation() * engine::Quaternion::Euler(0, yaw, 0));
        copy->SetActive(true);
        city->HideProp(prop);
        live_[prop] = {copy, kind};
    }
}

engine::Ref<GameObject>& BreakableStreetFurniture::TemplateOf(Kind kind) {
    return kind == kLamp ? lampTemplate : hydrantTemplate;
}

GameObject* BreakableStreetFurniture::Take(Kind kind) {
    auto& spares = spares_[kind];
    // Spares that have been destroyed while waiting come out null and are dropped until a live one
    // turns up or the list is empty.
    while (!spares.empty()) {
        GameObject* spare = spares.back().Get();
        spares.pop_back();
        if (spare) return spare;
    }
    GameObject* original = TemplateOf(kind).Get();
    if (!original) {
        if (!reported_[kind])
            engine::Log::Error("BreakableStreetFurniture on '" + gameObject()->Path() + "': no " +
                               (kind == kLamp ? "lampTemplate" : "hydrantTemplate") +
                               ": those props stay baked");
        reported_[kind] = true;
        return nullptr;
    }
    // Made along with the first copy, so a city that never needs one gets no empty parent object.
    if (!holder_) {
        GameObject* holder = GameObject::Create("StreetFurniture", gameObject());
        holder_ = holder;
    }
    ++copiesMade_;
    return engine::Instantiate(*original, holder_.Get());
}

// Null can mean that the prop has no copy or that its copy has since been destroyed; IsLive and
// IsKnocked tell these cases apart.
GameObject* BreakableStreetFurniture::CopyOf(size_t prop) const {
    auto live = live_.find(prop);
    if (live != live_.end()) return live->second.copy.Get();
    auto knocked = knocked_.find(prop);
    return knocked != knocked_.end() ? knocked->second.Get() : nullptr;
}

}  // namespace game

using game::BreakableStreetFurniture;

KERBSIDE_COMPONENT(BreakableStreetFurniture, "BreakableStreetFurniture") {
    type.Field("lampTemplate", &BreakableStreetFurniture::lampTemplate)
        .Field("hydrantTemplate", &BreakableStreetFurniture::hydrantTemplate)
        .Field("lampYaw", &BreakableStreetFurniture::lampYaw)
        .Field("hydrantYaw", &BreakableStreetFurniture::hydrantYaw)
        .Field("radius", &BreakableStreetFurniture::radius)
        .Field("margin", &BreakableStreetFurniture::margin)
        .Field("interval", &BreakableStreetFurniture::interval)
        .Op("Sweep", &BreakableStreetFurniture::Sweep);
}
