#pragma once
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;
class ActivateInVehiclePassengers;
class PassengerCatelog;

// The standing, cheering figures shown beside the vehicle when a level that
// started with a loaded vehicle is completed: the same kinds, in the same
// order, as the ones seated in it.
class HappyPassengersIntantiater : public engine::Component {
public:
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<engine::GameObject> CurrentVehicle;
    engine::Ref<game::ActivateInVehiclePassengers> ActivateInVehiclePassengers;
    engine::Ref<game::PassengerCatelog> PassengerCatelog;
    // Hidden until the level shows it at completion.
    engine::Ref<engine::GameObject> PassengersParent;
    int totalPasToInstantiate = 2;
    engine::AnimatorController HappyAnimController;
    engine::AnimatorController HappyAnimController2;
    std::vector<int> P_Indexes;
    std::vector<engine::Ref<engine::GameObject>> PassStandPositions;
    engine::Ref<engine::GameObject> currentHappyPass;
    std::vector<engine::Ref<engine::GameObject>> ActiveHappyPassengers;

    void InstantiateHappyPassengers();
    // Each standing figure goes to its stand pose beside the vehicle as it is
    // now, then down onto the ground below it.
    void PlaceAllHappyPassToGround();
    void SetHappyAnimator(const engine::AnimatorController& controller,
                          const engine::AnimatorController& controller2);
    void ActivateAllHappyPassengers();
};

}  // namespace game
