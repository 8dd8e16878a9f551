#pragma once
#include "game/levels/VehicleTowLevel.h"

namespace game {

// Level 25: the tow of level 23 through check points; they show (with the
// finish among them) once the broken-down vehicle is in tow, and the HUD
// counts them from the start.
class LevelCareer25 : public VehicleTowLevel {
public:
    LevelCareer25();

protected:
    void OnIntroEnded() override;
    engine::GameObject* WayToGarage() override { return AfterPickUpCheckPoinInd.Get(); }
};

}  // namespace game
