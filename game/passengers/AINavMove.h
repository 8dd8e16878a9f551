#pragma once
#include "engine/animation/Animator.h"
#include "engine/core/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;
class StopController;
class SeatControl;

// A passenger figure. Sent by its stop, it walks over the navigation mesh to
// the vehicle's door, climbs in, slides into a free seat and counts itself
// seated; at the drop it slides back to the get-down point, climbs out and
// walks to its drop target, where it stands idle.
class AINavMove : public engine::Component {
public:
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    // The stop that sends this passenger: set by the spawner that made it,
    // else the scene registry's stop at each boarding call.
    engine::Ref<game::StopController> StopController;
    engine::Ref<game::GameManager> GameManager;
    // The figure's animator, on its model child.
    engine::Ref<engine::Animator> animator;
    // Where it walks: the seat layouts at creation, the door point on
    // boarding, its own get-down target when it walks away.
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> TransformPrefab;
    engine::Ref<engine::GameObject> GetDownTarget;
    engine::Ref<engine::GameObject> sitPos;
    engine::Ref<engine::NavMeshAgent> mNavMeshAgent;
    float Speed = 1.4f;
    float Acceleration = 8.0f;
    // Remaining path length below which the walk has arrived.
    float ReachDistance = 0.5f;
    // Length of the climb in and of the climb out.
    float SitInTime = 1.5f;
    engine::Ref<engine::GameObject> CarryProp;
    bool hasActiveProp = false;
    float dist = 0;
    bool once = false;
    bool once2 = false;
    bool isGettingOut = false;
    engine::Ref<game::SeatControl> CurrentSeatControl;
    engine::Ref<engine::Collider> passengerCollider;
    bool isKid = false;
    // Added to a kid's seat position along the world axes.
    float Kid_Y_Offset = 0;
    float Kid_Z_Offset = 0;

    // ---- called by the stop
    void TriggerGetIn();
    void SetGetDownTargetPos(engine::GameObject* Pos);
    void SetTargetParent(engine::GameObject* Parent);
    void SetGetDownInitPosParent(engine::GameObject* Parent);
    void TriggerGetOut() { GetOut(); }

    // ---- free to bind to scene or animation events
    void SetPassengerCollider(bool state);
    void GetInVehicle();

    // ---- the steps, in the order a passenger goes through them
    void GetReferences();
    void AssignNavMeshTarget();
    void AssignEmptySeatSitPos();
    void AssignAnEmptySeatAtFront();
    void AssignAnEmptySeatAtBack();
    bool AreAllSeatsFilled(int totalSeatsOccupied);
    void AssignGetDownInitPos();
    void TriggerWalk();
    void StopNavAgent();
    void PlayIdleAnim();
    void GetOut();
    void TriggerWalkOut();

    engine::Routine SitIn();
    engine::Routine Vector3LerpGetIn(engine::GameObject* obj, engine::Vector3 goal, float speed);
    engine::Routine Vector3LerpGetDown(engine::GameObject* obj, engine::Vector3 goal, float speed);
    engine::Routine InitiateGettingOut();
    engine::Routine Vector3LocalLerp(engine::GameObject* obj, engine::Vector3 goal, float speed);
    engine::Routine QuaternionLerp(engine::GameObject* obj, engine::Quaternion goal, float speed);

protected:
    void Awake() override;
    void Update() override;

private:
    void CountSeated();
};

}  // namespace game
