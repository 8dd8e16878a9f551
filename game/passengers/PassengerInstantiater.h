#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class StopController;
class PassengerCatelog;

// Makes waiting passengers from the catalogue, each at its own waiting spot
// picked at random, and hands them to its stop.
class PassengerInstantiater : public engine::Component {
public:
    engine::Ref<game::StopController> StopController;
    engine::Ref<game::PassengerCatelog> PassengerCatelog;
    engine::Ref<engine::GameObject> PassengersParent;
    // The waiting spots.
    std::vector<engine::Ref<engine::GameObject>> PassengersPositions;
    std::vector<int> uniqueRandomList;
    int MyNumber = 0;
    int counter = 0;
    engine::Ref<engine::GameObject> PassengersPos;
    engine::Ref<engine::GameObject> currentPassenger;

    // A level's passengers; the count becomes StaticVariables::totalPassengers.
    void InstantiateLevelPassengers(int totalPassegners, const std::vector<int>& P_indexes,
                                    bool activate, const std::vector<bool>& activateProp);
    // An open-world fare; the passenger count is left alone.
    void InstantiateOpenWorldFare(int totalPassegners, const std::vector<int>& P_indexes,
                                  bool activate, const std::vector<bool>& activateProp);
    // One figure of catalogue kind `index` at the next waiting spot.
    void Instantiate_Register_Passenger(int index, bool activate, bool activateProp);
    // A fresh list of `totalPassegners` distinct waiting spots.
    void SetUniqueRandomList(int totalPassegners);
    void GenerateUniqueRandomList(int totalPassegners);

private:
    void Instantiate(int totalPassegners, const std::vector<int>& P_indexes, bool activate,
                     const std::vector<bool>& activateProp);
};

}  // namespace game
