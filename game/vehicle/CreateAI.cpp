#include "game/vehicle/CreateAI.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/vehicle/AIContoller.h"
#include "packages/roads/Polyline.h"
#include "packages/traffic/PathNode.h"
#include "packages/traffic/TrafficSystem.h"
#include "packages/traffic/TrafficVehicleController.h"

namespace game {

using engine::GameObject;
using engine::Vector3;
using packages::PathNode;
using packages::TrafficVehicleController;

namespace {

// Room a new car keeps from every other car and the player's vehicle,
// beyond its own half length (m).
constexpr float kSpawnClearance = 6.0f;
// What the ray from a node down to the road looks past.
constexpr int kGroundLayers =
    ~((1 << engine::Physics::kIgnoreRaycastLayer) | (1 << packages::TrafficSystem::kTrafficLayer) |
      (1 << packages::TrafficSystem::kPathNodeLayer));

// Whether a ball is at least partly inside the camera's view.
bool InView(const engine::Camera& cam, const Vector3& centre, float radius) {
    Vector3 v = cam.ViewMatrix().MultiplyPoint3x4(centre);  // z: ahead of the camera
    if (v.z < cam.nearClipPlane - radius || v.z > cam.farClipPlane + radius) return false;
    float tanV = std::tan(cam.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    float aspect = static_cast<float>(engine::Screen::width()) /
                   static_cast<float>(std::max(1, engine::Screen::height()));
    float tanH = tanV * aspect;
    // Distances outside the side planes (each through the eye).
    if ((std::fabs(v.x) - v.z * tanH) / std::sqrt(1 + tanH * tanH) > radius) return false;
    if ((std::fabs(v.y) - v.z * tanV) / std::sqrt(1 + tanV * tanV) > radius) return false;
    return true;
}

// Whether the city hides a ball the camera's view holds: every sight line,
// to its top, its middle and both sides, meets something of the city first
// (a building, a wall). A car put down there drives into view from behind
// it, as cars do, rather than popping up; the player's vehicle and other
// cars hide nothing, they move.
bool Hidden(const engine::Camera& cam, const Vector3& centre, float radius) {
    const engine::Transform& eye = cam.gameObject()->transform();
    Vector3 from = eye.position();
    Vector3 side = eye.right() * radius;
    const Vector3 points[] = {centre + Vector3{0, 1.8f, 0}, centre + Vector3{0, 0.8f, 0},
                              centre + side + Vector3{0, 1.2f, 0},
                              centre - side + Vector3{0, 1.2f, 0}};
    for (const Vector3& to : points) {
        Vector3 d = to - from;
        float length = d.Magnitude();
        bool blocked = false;
        for (const engine::RaycastHit& h : engine::Physics::RaycastAll(
                 from, d, length - 0.1f, engine::Physics::kDefaultRaycastLayers,
                 engine::QueryTriggerInteraction::Ignore))
            if (h.collider && h.collider->gameObject()->isStatic) {
                blocked = true;
                break;
            }
        if (!blocked) return false;
    }
    return true;
}

}  // namespace

// ---- the pool ------------------------------------------------------------------

void CreateAI::Start() {
    if (!AICScript) AICScript = AIContoller::Instance();
    AIContoller* traffic = AICScript.Get();
    if (!traffic) {
        engine::Log::Error("CreateAI on '" + gameObject()->Path() +
                           "': no AIContoller in the scene, so no traffic");
        return;
    }
    int wanted = traffic->maxVehicles;
    int have = static_cast<int>(traffic->vehiclesPrefabs.size());
    if (have < wanted)
        engine::Log::Error("CreateAI on '" + gameObject()->Path() + "': AIContoller has " +
                           std::to_string(have) + " vehicle templates for " +
                           std::to_string(wanted) + " cars; the pool is " + std::to_string(have) +
                           " cars");
    engine::World& world = gameObject()->world();
    for (int i = 0; i < std::min(wanted, have); ++i) {
        GameObject* tpl = traffic->vehiclesPrefabs[static_cast<size_t>(i)].Get();
        if (!tpl) {
            engine::Log::Error("CreateAI on '" + gameObject()->Path() + "': vehicle template " +
                               std::to_string(i) + " is missing");
            continue;
        }
        // Made switched off before it comes alive, so nothing on it runs
        // (and no clean-up lowers the count) until it is placed.
        GameObject* car = engine::InstantiateDormant(*tpl);
        car->SetActive(false);
        world.Awaken({car}, engine::ObjectSpace::Scene);
        car->name = "AIVehicle";
        vehiclesList.push_back(car);
    }
    StartRoutine(Spawn());
}

void CreateAI::OffVehicles() {
    for (const auto& car : vehiclesList) engine::SetActiveIfAlive(car, false);
}

GameObject* CreateAI::GetpooledVehicle() {
    for (const auto& ref : vehiclesList) {
        GameObject* car = ref.Get();
        if (!car || car->activeSelf()) continue;
        // A bike whose rider is gone stays in the pool.
        auto* driver = car->GetComponent<TrafficVehicleController>();
        if (driver && driver->status != TrafficVehicleController::kDriving &&
            driver->status != TrafficVehicleController::kChasing)
            continue;
        return car;
    }
    return nullptr;
}

// ---- placing ------------------------------------------------------------------------

engine::Routine CreateAI::Spawn() {
    while (true) {
        if (createVehicles) {
            // Frame time, not the 0.2 s of the tick: the timer runs slow on purpose.
            if (vehicleTimer != 0)
                vehicleTimer = std::max(0.0f, vehicleTimer - engine::Time::deltaTime());
            else
                Search();
        }
        co_await engine::Wait(0.2f);
    }
}

void CreateAI::Search() {
    AIContoller* traffic = AICScript.Get();
    if (!traffic) return;
    if (followPlayer)
        if (GameObject* player = traffic->player.Get())
            gameObject()->transform().SetPosition(player->transform().position());
    Vector3 centre = gameObject()->transform().position();
    for (engine::Collider* found :
         engine::Physics::OverlapSphere(centre, vehicleInstantiateRaduis, nodeMask,
                                        engine::QueryTriggerInteraction::Collide)) {
        selectedCollider = found;
        GameObject* node = found->gameObject();
        if (Vector3::Distance(centre, node->transform().position()) <= vehInstMinRadius) continue;
        if (!node->GetComponent<PathNode>() || traffic->vehiclesPrefabs.empty()) continue;
        InstantiateVehicle(node);
        vehicleTimer = InstantiateTime;
    }
}

void CreateAI::InstantiateVehicle(GameObject* nodeObject) {
    PathNode* node = nodeObject ? nodeObject->GetComponent<PathNode>() : nullptr;
    AIContoller* traffic = AICScript.Get();
    if (!node || !traffic || vehiclesList.empty()) return;
    Vector3 at = nodeObject->transform().position();
    bool clear = true;
    for (engine::Collider* c : engine::Physics::OverlapSphere(at, OverlapCheckRadius))
        if (c->gameObject()->CompareTag("Vehicle")) clear = false;
    int pick = engine::Engine::Current().random().Range(0, static_cast<int>(vehiclesList.size()));
    AIVehicle = vehiclesList[static_cast<size_t>(pick)];
    if (!AIVehicle || !clear) return;
    if (traffic->currentVehicles >= traffic->maxVehicles) return;
    engine::RaycastHit ground;
    if (!engine::Physics::Raycast(at, Vector3{0, -1, 0}, ground, engine::Physics::kInfinity,
                                  kGroundLayers, engine::QueryTriggerInteraction::Ignore))
        return;
    // The count goes up only with a car to show for it, so it always equals
    // the cars on the road.
    GameObject* car = GetpooledVehicle();
    if (!car) return;

    // Put it in place while it is still off, so that it can be checked first.
    car->transform().SetPositionAndRotation(ground.point + Vector3{0, 0.5f, 0},
                                            engine::Quaternion::Identity());
    auto* driver = car->GetComponent<TrafficVehicleController>();
    float radius = 3.0f;
    if (driver) {
        GameObject* next = node->nextNode.Get();
        GameObject* previous = node->previousNode.Get();
        if (driver->status == TrafficVehicleController::kChasing) {
            Face(*car, next, previous);
            driver->currentNode = nodeObject;
            driver->nextNode = gameObject();
            SideOffset(*car, node->laneWidth);
        } else if (node->TwoWay()) {
            randomWay = engine::Engine::Current().random().Range(1, 3);
            if (randomWay == 1) {
                driver->laneSide = 3;
                driver->routeState = "NextPoint";
                Face(*car, previous, next);
                driver->nextNode = node->nextNode;
            } else {
                driver->laneSide = 2;
                driver->routeState = "PreviousPoint";
                Face(*car, next, previous);
                driver->nextNode = node->previousNode;
            }
            driver->currentNode = nodeObject;
            engine::Transform& t = car->transform();
            t.SetPosition(t.position() + t.right() * node->laneWidth);
        } else {
            driver->laneSide = 2;
            driver->routeState = "PreviousPoint";
            Face(*car, next, previous);
            driver->currentNode = nodeObject;
            driver->nextNode = node->nextNode;
            SideOffset(*car, node->laneWidth);
        }
        if (!driver->PlaceOnLane()) return;
        radius = driver->halfLength() + 0.5f;
    }
    Vector3 placed = car->transform().position();
    Vector3 lane = driver ? driver->laneStartPosition() : placed;
    if (Seen(placed, radius) || Seen(lane, radius)) return;
    if (Crowded(placed, radius) || Crowded(lane, radius)) return;

    traffic->currentVehicles += 1;
    car->SetActive(true);
    car->name = "AIVehicle";
    AiVehicleCreated = car;
}

// Turns the car about the vertical to look at `node` (or, at the end of a
// road's chain, away from `away`).
void CreateAI::Face(GameObject& car, GameObject* node, GameObject* away) {
    Vector3 from = car.transform().position();
    Vector3 d;
    if (node)
        d = node->transform().position() - from;
    else if (away)
        d = from - away->transform().position();
    relitivePos = Vector3{d.x, 0, d.z};
    if (relitivePos.Magnitude() < 1e-4f) return;
    tempRotate = engine::Quaternion::LookRotation(relitivePos.Normalized());
    car.transform().SetRotation(tempRotate);
}

void CreateAI::SideOffset(GameObject& car, float laneWidth) {
    float r = engine::Engine::Current().random().Range(-laneWidth, laneWidth) / 2;
    engine::Transform& t = car.transform();
    t.SetPosition(t.position() + t.right() * r);
}

bool CreateAI::Seen(const Vector3& at, float radius) const {
    const engine::Camera* cam = nullptr;
    if (ReferenceManager* refs = ReferenceManager::Instance()) cam = refs->MainCam.Get();
    if (!cam) cam = engine::Camera::main();
    return cam && InView(*cam, at, radius) && !Hidden(*cam, at, radius);
}

bool CreateAI::Crowded(const Vector3& at, float radius) const {
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(at, radius + kSpawnClearance, engine::Physics::kAllLayers,
                                        engine::QueryTriggerInteraction::Ignore)) {
        const GameObject* o = c->gameObject();
        if (o->CompareTag("Vehicle") || o->CompareTag("Player")) return true;
    }
    return false;
}

}  // namespace game

using game::CreateAI;

KERBSIDE_COMPONENT(CreateAI, "CreateAI") {
    type.Field("nodeMask", &CreateAI::nodeMask)
        .Field("InstantiateTime", &CreateAI::InstantiateTime)
        .Field("vehicleTimer", &CreateAI::vehicleTimer)
        .Field("createVehicles", &CreateAI::createVehicles)
        .Field("AICScript", &CreateAI::AICScript)
        .Field("vehicleInstantiateRaduis", &CreateAI::vehicleInstantiateRaduis)
        .Field("vehInstMinRadius", &CreateAI::vehInstMinRadius)
        .Field("OverlapCheckRadius", &CreateAI::OverlapCheckRadius)
        .Field("followPlayer", &CreateAI::followPlayer)
        .Op("OffVehicles", &CreateAI::OffVehicles)
        .Op("InstantiateVehicle", &CreateAI::InstantiateVehicle);
}
