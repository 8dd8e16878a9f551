#pragma once
#include <string>

#include "engine/object/Ref.h"
#include "game/levels/CareerLevelScript.h"

namespace engine {
class GameObject;
}

namespace game {

// Level 7, the fuel stop: the vehicle starts nearly dry and only one pump
// works. The pick-up stop stays shut until the tank has been filled there;
// then the path turns from the pump to the pick-up.
class LevelCareer07 : public CareerLevelScript {
public:
    float initialFuel = 15;  // the tank at the start
    int FuelPumpIndex = 0;   // the pump trigger that works, in the orchestrator's list
    engine::Ref<engine::GameObject> PathToFuelPump;
    engine::Ref<engine::GameObject> FuelFillInd;  // the marker over the working pump
    std::string OnFuelFillCompleteInst;

    LevelCareer07();

    // The pick-up path and the stations' markers off (the pump's own path stays).
    void HideFuelIndicators();
    // The vehicle is handed back at the pump: on to the pick-up.
    void OnFuelFillingComplete();

protected:
    void OnStarted() override;
};

}  // namespace game
