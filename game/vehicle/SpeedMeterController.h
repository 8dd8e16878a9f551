#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}
namespace packages {
class VehicleController;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;
class FuelController;

// Feeds the HUD's speedometer every frame and gives the third star of a
// Career level once the vehicle reaches Star_3_EarnSpeed going forwards.
class SpeedMeterController : public engine::Component {
public:
    // ---- taken from the registry and the vehicle when first run
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::FuelController> FuelController;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<engine::GameObject> CurrentBus;
    engine::Ref<packages::VehicleController> VehicleController;

    // Set when first run; a level script clears it when its third star comes from elsewhere.
    bool CheckFor3rdStar = false;
    float Star_3_EarnSpeed = 60;  // km/h, the vehicle controller's unit
    float currentSpeed = 0;       // signed: negative when reversing

protected:
    void Start() override;
    void Update() override;

private:
    void FetchVehicle();
    bool LowFuelWarningShown() const;
};

}  // namespace game
