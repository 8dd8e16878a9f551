#pragma once
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class HappyPassengersIntantiater;
class PassengerCatelog;

// On each vehicle: the passengers already sitting in it when a level starts
// with a loaded vehicle, and the standing poses beside it where the same
// kinds cheer when such a level is completed.
class ActivateInVehiclePassengers : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    engine::Ref<game::HappyPassengersIntantiater> HappyPassengersIntantiater;
    engine::Ref<game::PassengerCatelog> PassengerCatelog;
    std::vector<ObjectRef> PassSitPositions;
    std::vector<ObjectRef> PassStandPositions;
    ObjectRef PassengersParent;
    bool Randomize = false;
    bool hasActiveProp = false;
    int TotalPasCount = 12;
    int totalPasToInstantiate = 2;
    std::vector<int> P_Indexes;
    std::vector<int> uniqueRandomList;
    std::vector<ObjectRef> ActivePassengers;
    ObjectRef currentActivePass;
    int MyNumber = 0;

    // Seats the figures (kinds at random, or the scene's P_Indexes), shows
    // them and has the standing figures made.
    void InstantiateRandomSittingPassegners();
    // The first two seated figures get these animator controllers.
    void SetPanicAnimator(const engine::AnimatorController& animatorController,
                          const engine::AnimatorController& animatorController2);
    void ActivateAllInVehiclePassengers();
    void DeactivateAllInVehiclePassengers();
    // Every seated figure still there turns to face the vehicle's origin.
    void Reverse_LookDirection();
    void GenerateUniqueRandomList(int upperIndexLimit, int listSize);

private:
    void InstantiateSeated(int i);
    void ActivateCurrentPasengers();
};

}  // namespace game
