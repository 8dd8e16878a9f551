#include "game/levels/LevelPlaces.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/roads/City.h"
#include "packages/roads/RouteFlyover.h"
#include "packages/roads/RouteLine.h"

namespace game {

bool LevelPlaces::Pose(engine::GameObject* object, const std::string& slot) {
    if (!object || slot.empty()) return true;
    packages::City* city = packages::City::Instance();
    if (!city) {
        engine::Log::Error("LevelPlaces on '" + gameObject()->Path() + "': no city to find '" +
                           slot + "' in");
        return false;
    }
    packages::City::Lookup found = city->Resolve(slot);
    if (!found.ok()) {
        engine::Log::Error("LevelPlaces on '" + gameObject()->Path() + "': " + found.error);
        return false;
    }
    object->transform().SetPositionAndRotation(found.pose.position,
                                               engine::Quaternion::Euler(0, found.pose.yaw, 0));
    return true;
}

void LevelPlaces::Awake() {
    // The start first: the stop poses may be its children.
    Pose(StartPos.Get(), Start);
    if (!PickUp.empty()) Pose(PickStopPos.Get(), PickUp + "/kerb");
    if (!Drop.empty()) Pose(DropStopPos.Get(), Drop + "/kerb");
    auto aim = [](engine::GameObject* path, const std::string& place) {
        if (!path || place.empty()) return;
        if (auto* line = path->GetComponent<packages::RouteLine>()) line->place = place;
    };
    aim(PathToPickUp.Get(), PickUp);
    aim(PathToDrop.Get(), Drop);
    // The intro flies to the pick-up, or with none to the drop (passengers already
    // on board); a level with neither (a race) keeps the flight its template gives.
    const std::string& first = PickUp.empty() ? Drop : PickUp;
    if (engine::GameObject* flight = IntroFlight.Get(); flight && !first.empty())
        if (auto* fly = flight->GetComponent<packages::RouteFlyover>()) fly->place = first;
}

}  // namespace game

using game::LevelPlaces;

// After the city (-950) has laid out its places, before the level's script
// and the orchestrator's vehicle placement read the poses.
KERBSIDE_COMPONENT(LevelPlaces, "LevelPlaces") {
    type.ExecutionOrder(-945)
        .Field("Start", &LevelPlaces::Start)
        .Field("PickUp", &LevelPlaces::PickUp)
        .Field("Drop", &LevelPlaces::Drop)
        .Field("StartPos", &LevelPlaces::StartPos)
        .Field("PickStopPos", &LevelPlaces::PickStopPos)
        .Field("DropStopPos", &LevelPlaces::DropStopPos)
        .Field("PathToPickUp", &LevelPlaces::PathToPickUp)
        .Field("PathToDrop", &LevelPlaces::PathToDrop)
        .Field("IntroFlight", &LevelPlaces::IntroFlight);
}
