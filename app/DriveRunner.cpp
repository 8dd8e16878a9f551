/*
 * Carries out a level run asked for on the command line: it sets the game's static choices, wakes
 * the menu's loading screen, swaps or places the vehicle and drives it with the autopilot. Order
 * matters, as ApplyLevelChoice comes before the gameplay scene, while ApplyVehicleChoice,
 * PutVehicleAt and RunDrive need that scene's GameManager. Those three look the vehicle up afresh,
 * because a change of vehicle builds the scene again. RunDrive steps the engine through
 * DriveToPlace and prints the outcome with DriveReport.
 */
#include "app/DriveRunner.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/state/StaticVariables.h"
#include "packages/roads/Autopilot.h"
#include "packages/roads/City.h"
#include "packages/vehicle/VehicleController.h"

namespace app {

namespace {

constexpr float kStep = 0.02f;

// Two decimals, as a double so the line shows just those.
double Rounded(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

// A vehicle given as a number from 1; -1 when it is a name.
int VehicleNumber(const std::string& v) {
    // The whole text must be a number: "2" gives 2, while "0", "-1" and "2b" give -1 and are then
    // treated as names.
    int n = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    return r.ec == std::errc() && r.ptr == v.data() + v.size() && n >= 1 ? n : -1;
}

}  // namespace

DriveResult DriveToPlace(engine::Engine& eng, engine::GameObject& vehicle, const std::string& place,
                         bool respectSpeedLimits, float maxSeconds) {
    DriveResult result;
    auto* pilot = vehicle.GetComponent<packages::Autopilot>();
    if (!pilot) pilot = vehicle.AddComponent<packages::Autopilot>();
    // Set on each call, so an autopilot already on the vehicle does not keep an earlier drive's
    // choice.
    pilot->respectSpeedLimits = respectSpeedLimits;
    if (!pilot->DriveTo(place)) {
        result.reason = pilot->reason();
        return result;
    }
    result.distance = pilot->route().length;
    if (maxSeconds <= 0) {
        auto* c = vehicle.GetComponent<packages::VehicleController>();
        // Dividing by 3.6 turns km/h into m/s, and the floor of 5 keeps a zero top speed from
        // giving an endless limit. A top speed of 72 gives 20 m/s, so a 1000 m route gets 4 * 1000
        // / 20 + 30 = 230 seconds, about 11500 steps. Without a VehicleController 10 m/s is
        // assumed.
        float top = c ? std::max(c->maxSpeed, 5.0f) / 3.6f : 10.0f;
        maxSeconds = 4 * result.distance / top + 30;
    }
    using State = packages::Autopilot::State;
    int steps = static_cast<int>(std::ceil(maxSeconds / kStep));
    for (int i = 0; i < steps; ++i) {
        eng.Frame(kStep);
        if (pilot->state() == State::Arrived || pilot->state() == State::Failed) break;
    }
    result.seconds = pilot->drivenSeconds();
    result.hits = pilot->hits();
    result.reached = pilot->state() == State::Arrived;
    if (!result.reached) {
        // The autopilot's own reason comes first; the time limit is named when it gave none.
        result.reason =
            pilot->reason().empty()
                ? "did not arrive within " + std::to_string(static_cast<int>(maxSeconds)) + " s"
                : pilot->reason();
    }
    return result;
}

std::string DriveReport(const DriveResult& r) {
    // ordered_json keeps the keys in the order they are added, where the plain json type would
    // sort them.
    nlohmann::ordered_json j;
    j["reached"] = r.reached;
    j["seconds"] = Rounded(r.seconds);
    j["distance_m"] = Rounded(r.distance);
    j["hits"] = r.hits;
    if (!r.reached) j["reason"] = r.reason;
    return j.dump();
}

void ApplyLevelChoice(const CommandLine& cl) {
    if (cl.level > 0) game::StaticVariables::LevelID = cl.level - 1;
    // The game counts from 0, so "3" stores 2. A name gives -1 and is left for ApplyVehicleChoice,
    // which has the list to search; a number too large for that list is caught there as well.
    int n = VehicleNumber(cl.vehicle);
    if (n > 0) game::StaticVariables::VehicleID = n - 1;
}

bool EnterGamePlayFromMenu() {
    engine::GameObject* loading = engine::GameObject::Find("MenuCanvas");
    if (loading) loading = loading->transform().Find("Loading");
    if (!loading) return false;
    // No frame runs here, so true means the loading screen was switched on, not that the gameplay
    // scene is in.
    loading->SetActive(true);
    return true;
}

bool PutVehicleAt(const std::string& place, std::string* error) {
    game::GameManager* gm = game::ReferenceManager::CurrentGameManager();
    engine::GameObject* vehicle = gm ? gm->CurrentVehicle.Get() : nullptr;
    packages::City* city = packages::City::Instance();
    if (!vehicle || !city) {
        *error = "no vehicle or no city to place it in";
        return false;
    }
    packages::RoadPose pose;
    // A place or slot wins over a junction of the same name, because junctions are tried only when
    // this lookup fails.
    packages::City::Lookup found = city->Resolve(place);
    const packages::RoadGraph& graph = city->graph();
    if (found.ok()) {
        pose = found.pose;
    } else if (int j = graph.FindJunction(place); j >= 0) {
        // The first road that arrives at the junction driving forwards.
        bool placed = false;
        for (int si : graph.junctions()[j].segments) {
            const packages::RoadSegment& seg = graph.segments()[si];
            const packages::Road& road = graph.roads()[seg.road];
            if (seg.to != j || road.lanesForward == 0) continue;
            // `at` is measured along the whole road. A segment that starts at 100 and is 200 long,
            // with a clearance of 10, gives 100 + 200 - 10 - 35 = 255.
            float at = seg.startAt + seg.centre.length() - graph.JunctionClearance(j, si) - 35;
            int kerbLane = road.lanesForward - 1;
            pose.position = graph.PointOnRoad(seg.road, at, road.LaneOffset(true, kerbLane));
            pose.yaw = packages::Polyline::YawOf(graph.DirectionOnRoad(seg.road, at));
            placed = true;
            break;
        }
        if (!placed) {
            *error = "no road leads into junction '" + place + "'";
            return false;
        }
    } else {
        *error = found.error + " (nor a junction of that name)";
        return false;
    }
    vehicle->transform().SetPositionAndRotation(pose.position,
                                                engine::Quaternion::Euler(0, pose.yaw, 0));
    return true;
}

bool ApplyVehicleChoice(engine::Engine& eng, const CommandLine& cl, std::ostream& out) {
    if (cl.vehicle.empty()) return true;
    game::GameManager* gm = game::ReferenceManager::CurrentGameManager();
    if (!gm) return false;
    engine::GameObject* built = gm->CurrentVehicle.Get();
    std::string builtName = built ? built->name : "none";
    int number = VehicleNumber(cl.vehicle);
    // The delivery mode has its one vehicle.
    if (engine::GameObject* delivery = gm->DeliveryVehiclePrefab.Get())
        if (built && built->name == delivery->name) {
            if (number == 1 || cl.vehicle == built->name) return true;
            out << "the delivery mode drives only " << built->name << "\n";
            return false;
        }
    std::string names;
    int wanted = -1;
    for (size_t k = 0; k < gm->VehiclePrefabs.size(); ++k) {
        engine::GameObject* v = gm->VehiclePrefabs[k].Get();
        if (!v) continue;
        // Empty slots are left out of the list but still use up a number, so the numbers printed
        // are the ones --vehicle takes.
        names += (names.empty() ? "" : ", ") + std::to_string(k + 1) + " " + v->name;
        if (v->name == cl.vehicle || number == static_cast<int>(k) + 1)
            wanted = static_cast<int>(k);
    }
    if (wanted < 0) {
        out << "no vehicle '" << cl.vehicle << "' in this mode (the list: " << names << ")\n";
        return false;
    }
    // A numbered choice that ApplyLevelChoice set before the scene was built ends here, with no
    // second load.
    if (game::StaticVariables::VehicleID == wanted && built) return true;
    // Asked for by name: build the scene again with that vehicle.
    game::StaticVariables::VehicleID = wanted;
    auto* refs = game::ReferenceManager::Instance();
    auto* hud = refs ? refs->UIController.Get() : nullptr;
    if (!hud) return false;
    // Read before the restart, so a higher count means a load has happened since. Pointers taken
    // from the old scene, such as `gm` and `built`, must not be relied on after it.
    int loads = eng.scenes().LoadCount();
    hud->RestartScene();
    return eng.RunUntil([&] { return eng.scenes().LoadCount() > loads; }, 15, kStep);
}

int RunDrive(engine::Engine& eng, const CommandLine& cl, std::ostream& out) {
    game::GameManager* gm = game::ReferenceManager::CurrentGameManager();
    engine::GameObject* vehicle = gm ? gm->CurrentVehicle.Get() : nullptr;
    DriveResult result;
    if (!vehicle) {
        result.reason = "the level has no vehicle";
    } else {
        gm->ResumeVehicle();  // as the engine button does
        // A drive only drives: the level's stops would take the vehicle over.
        engine::SetActiveIfAlive(gm->StopControl, false);
        result = DriveToPlace(eng, *vehicle, cl.driveTo, !cl.ignoreSpeedLimits);
    }
    // Printed even without a vehicle, so the output still has its JSON line with the reason, and
    // the exit code is 1.
    out << DriveReport(result) << "\n";
    return result.reached ? 0 : 1;
}

}  // namespace app
