#pragma once
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class AIContoller;

// The traffic spawner (the registry's CreateAI). When a level first switches
// it on it makes the pool, one copy of each of the controller's templates,
// all switched off; from then on, five times a second, once its timer has run
// out, it looks for path nodes around it (between `vehInstMinRadius` and
// `vehicleInstantiateRaduis`) and puts a free car of the pool on each it can,
// in a random lane, until the controller's `maxVehicles` are on the road.
//
// A node gets no car when a car is within `OverlapCheckRadius` of it, when
// the car would stand where the player's camera sees it (a car must not pop
// into view; behind the city's buildings it may stand) or where it would
// touch another car or the player's vehicle, or when there is no road
// under it. `followPlayer` keeps the search round the
// player's vehicle wherever it drives.
class CreateAI : public engine::Component {
public:
    int nodeMask = -1;
    float InstantiateTime = 2.0f;
    float vehicleTimer = 0;
    bool createVehicles = true;
    engine::Ref<AIContoller> AICScript;
    float vehicleInstantiateRaduis = 70.0f;
    float vehInstMinRadius = 0;
    float OverlapCheckRadius = 0;
    std::vector<engine::Ref<engine::GameObject>> vehiclesList;
    engine::Ref<engine::Collider> selectedCollider;
    engine::Ref<engine::GameObject> AiVehicleCreated, AIVehicle;
    int randomWay = 0;
    engine::Quaternion tempRotate;
    engine::Vector3 relitivePos;
    bool followPlayer = false;

    // Takes every car off the road (a stop clears the road this way).
    void OffVehicles();
    // The first car of the pool that is off the road and can drive, or null.
    engine::GameObject* GetpooledVehicle();
    // Tries to put one car on the path node `node`.
    void InstantiateVehicle(engine::GameObject* node);
    // Whether the player's camera sees a ball there (the city's buildings hide it).
    bool Seen(const engine::Vector3& at, float radius) const;

protected:
    void Start() override;

private:
    engine::Routine Spawn();
    void Search();
    void Face(engine::GameObject& car, engine::GameObject* node, engine::GameObject* away);
    void SideOffset(engine::GameObject& car, float laneWidth);
    bool Crowded(const engine::Vector3& at, float radius) const;
};

}  // namespace game
