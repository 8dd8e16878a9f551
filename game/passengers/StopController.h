#pragma once
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;
class LevelPassengerActivator;
class PassengerInstantiater;
class AINavMove;

// Runs one pick-up stop and one drop stop. At the pick-up it takes the
// vehicle from the player, parks it, sends the waiting passengers to the door
// one after another and, once all are seated, hands the vehicle back and
// raises OnPickAnimCompleteEvent. At the drop it parks the vehicle again,
// lets the passengers get down one after another and raises
// OnDropAnimCompleteEvent. In the open world every completed drop brings a
// fresh fare to the pick-up.
class StopController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    ObjectRef CurrentVehicle;
    engine::Ref<game::LevelPassengerActivator> LevelPassengerActivator;
    engine::Ref<game::PassengerInstantiater> PassengerInstantiater;
    int Route_Id = 0;
    ObjectRef TargetsPrefab;
    ObjectRef TargetsPrefabParent;
    std::vector<ObjectRef> DropTargets;
    // One passenger per pick-up stop (levels with several pick-ups).
    bool ExtraPickStops = false;
    ObjectRef PickUpNavMeshBaker;
    engine::AnimatorController Waver_AnimatorController;
    // Child number VehicleID carries the current vehicle's seat layout.
    ObjectRef TargetsParent;
    ObjectRef TransformPrefab;
    std::vector<engine::Ref<AINavMove>> RickshawPassengers;
    ObjectRef PickUpStop, PickUpTrigger, PickTrafficAvoider, PickParkPos, Pick_Anim;
    engine::Event OnPickAnimCompleteEvent;
    ObjectRef DropStop, DropTrigger, DropTrafficAvoider, DropParkPos, Drop_Anim;
    engine::Event OnDropAnimCompleteEvent;
    int rand_waverIndex = 0;
    int dropPoscounter = 0;
    int mutlipickPassengercounter = 0;
    // Found on the current level in the open world; typed loosely until it exists.
    engine::Ref<engine::Component> OpenWorldController;
    int totalPasToInstantiate = 0;
    std::vector<int> P_Indexes;
    std::vector<bool> activateProp;
    std::vector<int> uniqueRandomList;
    int MyNumber = 0;

    void GetReferences();
    void Action_OnPickUp();
    engine::Routine GetOnVehicle();
    void Action_OnPickUpAnimComplete();
    void Action_Drop();
    engine::Routine DropPassengers();
    void TriggerGetOutAnimEnd();
    void Action_OnDropAnimComplete();
    void ActivateRikshawPassengers();
    void Set_A_random_Waver();
    void ActivateNavMeshBaker();
    void RandomizeOpenWorldPassengers();
    void GenerateUniqueRandomList(int upperIndexLimit, int listSize);
    void ReRandomizePickUp();
    void KillOldPassengers_OpenWorld();

protected:
    void Awake() override;

private:
    static bool OpenWorld();
    // Takes the vehicle and parks it at child VehicleID of `parkPoses`.
    void Park(const ObjectRef& parkPoses, const ObjectRef& avoider, const ObjectRef& cutScene);
    // Hands passenger `p` its drop target and makes the vehicle carry it.
    void BoardForTheRide(AINavMove& p, engine::GameObject* vehicle, engine::GameObject* dropTarget);
    engine::GameObject* LevelDropTarget(int index);
    void ReEnableTrigger(const ObjectRef& trigger);
};

}  // namespace game
