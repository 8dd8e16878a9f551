#pragma once
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/VehicleAttributes.h"
#include "packages/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace game {

class MainMenuController;
class LerpToTarget;

// The garage: the menu's vehicle-selection panel. It shows the passenger
// list (every mode but Delivery) or the delivery list, drives the browsed
// vehicle in, shows its price and performance, and offers select, buy, free
// trial or watch-to-unlock as the saved ownership says. Buying goes through
// the one cash path (PlayersPrefs::DebitCash) and only with enough cash.
class VehicleSelectionController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using Records = std::vector<engine::Ref<VehicleAttributes>>;

    static VehicleSelectionController* Instance();

    engine::Ref<game::MainMenuController> MainMenuController;
    engine::Ref<LerpToTarget> camTarget;
    engine::Ref<engine::Text> SubTitleTxt, PriceTxt, TitleTxt;
    std::string FareSubTitle = "Buses", DeliverySubTitle = "Delivery tuk-tuks";
    ObjectRef NotEnoughCashInst, VehicleUnlockedInst, VehicleFreeTrialAwardedInst;
    ObjectRef PreviousBtn, NextBtn, SelectBtn, BuyBtn, FreeTrialAdBtn, FreeTrialPlayBtn,
        WatchXVidBtn;
    engine::Ref<engine::Text> WatchXVidBtnTxt;
    ObjectRef VehicleAwardedPanel, Title_FreeTrial, Title_Unlock, VehicleSelectionPanel;
    engine::Ref<engine::Slider> handlingSlider, brakeSlider, powerSlider, maxSpeedSlider;
    engine::Ref<engine::Text> handlingTxt, brakeTxt, powerTxt, maxSpeedTxt;
    ObjectRef VehiclesParent, DeliveryVehiclesParent;
    Records VehiclesDetailsData, DeliveryVehiclesDetailsData;

    // ---- runtime
    int currentVehicleId = 0;
    int currentCash = 0;
    int currentPrice = 0;
    bool OnSecondTime = false;
    bool trainUnlocked = false;
    int VidsNo = 0, totalVidstoWatch = 0, VidsWatched = 0;

    // The list the garage shows now (by the current mode).
    const Records& CurrentVehDetailsData() const;
    VehicleAttributes* Current() const;

    void SetUpVehicleList();
    void SelectVehicle(int VehicleId);
    void NextVehiclePressed();
    void PreviousVehiclePressed();
    void SetNavigationBtns();
    void SetSelectedVehicleDetails();
    void LerpSliders(float timetoLerp);
    void PlayLevel();
    void BuyVehicle();
    // The free-trial and watch-to-unlock buttons: ask for a rewarded advert.
    void ShowFreeTrialAd();
    void ShowUnlockAd();
    void TryRickshaw_Awarded();
    void UnlockRickshaw_Awarded();
    void ShowRewardedPanel();
    void OnCongratsClaim();
    void VehicleSelectionBackPressed();
    void SwitchToLevelSelection();
    void SetAllVehicles(bool state);
    void SetAllVehiclesMesh(bool state);
    void SetAllVehicles_LightsandParticles(bool state);
    void SetAllInstPanels(bool state);

    // "72.5%" for 0.725: the value as a percentage in its shortest form.
    static std::string PercentText(float value);

    // Seconds the reward routines wait before they act.
    static constexpr float kRewardWait = 0.5f;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool DeliveryList() const;
    engine::Routine TrialReward();
    engine::Routine UnlockReward();

    float initValueHS = 0, finalValueHS = 0, initValueB = 0, finalValueB = 0;
    float initValueP = 0, finalValueP = 0, initValueMS = 0, finalValueMS = 0;
    std::vector<packages::Tween> sliderTweens_;
    bool shownDelivery_ = false;  // the list SetUpVehicleList last built
};

}  // namespace game
