#pragma once
#include <string>

#include "engine/object/Ref.h"
#include "game/levels/CareerLevelScript.h"

namespace engine {
class GameObject;
}

namespace game {

// Level 18: two pick-ups, one passenger at each. After the first the stop
// moves on to `PickStopPos2` and its passenger appears; after the second the
// drop opens.
class LevelCareer18 : public CareerLevelScript {
public:
    int PickCounter = 0;  // pick-ups done
    engine::Ref<engine::GameObject> PickStopPos2;
    engine::Ref<engine::GameObject> PathToPickUp2;
    std::string OnPickUp1CompleteInst;

    LevelCareer18();

    // Shows the passenger of the pick-up the stop controller is at.
    void ActivateNextPassegner();
    void OnPickUpComplete() override;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnIntroEnded() override;
};

}  // namespace game
