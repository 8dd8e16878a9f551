#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

namespace game {

class MainMenuController;
class VehicleSelectionController;

// The mode screen: one button per mode, the Free mode locked behind a
// rewarded advert until its unlock reward arrives, and how many levels of
// Career, Parking and Delivery are unlocked. Every mode goes on to the garage.
class ModesController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    static ModesController* Instance();

    engine::Ref<game::MainMenuController> MainMenuController;
    engine::Ref<game::VehicleSelectionController> VehicleSelectionController;  // runtime
    ObjectRef FreeModeWatchVideoBtn, FreeModeBtn, SwipeInstPanel;
    ObjectRef ModePanel_OpenWorldModeFirst, ModePanel_ParkModeFirst;
    engine::Ref<engine::Text> levelsDoneCareerTxt, levelsDoneParkingTxt, levelsDoneDeliveryTxt;

    void ModePressed(int modeid);
    void ModesBackPressed();
    void SetFreeModeUI();
    void UnlockFreeMode_Awarded();
    // The watch-video button of the locked Free mode.
    void ShowUnlockFreeModeAd();
    // The argument names a link in the game's link settings.
    void GameAdPressed(const std::string& url);

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
