#pragma once
#include <vector>

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/passengers/PassengerRegister.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class PassengerInstantiater;
class StopController;
class PassengerCatelog;

// A level's passengers: how many wait at its pick-up stop, which kinds they
// are and where each is dropped. They are made when the level first runs.
class LevelPassengerActivator : public engine::Component {
public:
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::PassengerInstantiater> PassengerInstantiater;
    engine::Ref<game::StopController> StopController;
    engine::Ref<game::PassengerCatelog> PassengerCatelog;
    // Pick the kinds at random, all different, among the first TotalPasCount.
    bool Randomize = false;
    int TotalPasCount = 12;
    int totalPasToInstantiate = 0;
    bool ActivateOnStart = false;
    std::vector<int> P_Indexes;
    // Drop target of each passenger, in boarding order.
    std::vector<engine::Ref<engine::GameObject>> P_DropTargetPos;
    std::vector<bool> hasActiveProps;
    std::vector<PassengerRegister> passengerIDs;
    engine::Event OnPassengersActivatedEvent;
    std::vector<int> uniqueRandomList;
    int MyNumber = 0;

    // Shows every passenger of the stop (level scripts, when the intro ends).
    void ActivateLevelPassengers();
    void GenerateUniqueRandomList(int upperIndexLimit, int listSize);

protected:
    void Awake() override;
};

}  // namespace game
