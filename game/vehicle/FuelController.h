#pragma once
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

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
class AudioController;

// The gameplay scene's fuel: the tank drains while the engine runs and the
// throttle is held, the meter shows the level in three colour bands, a
// warning comes once when it runs low, and an empty tank stops the vehicle
// and fails the level. At a pump the vehicle is parked, a refill is offered
// for cash (or, twice a level, for a rewarded video) and the tank fills over
// `fuelFilltime` before the vehicle is handed back.
class FuelController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;
    using SliderRef = engine::Ref<engine::Slider>;
    using ImageRef = engine::Ref<engine::Image>;

    // ---- taken from the registry when first run
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<game::AudioController> AudioController;
    ObjectRef CurrentBus;

    // ---- set in the scene
    float totalFuelCapacity = 100;  // a full tank; the meter reads 100 as full
    float fuelComsumptionRate = 1;  // drained per second of throttle
    float fuelwarningValue = 20;    // the low-fuel warning comes at or below this
    int FuelFillPrice = 100;
    ObjectRef FuelUI;
    SliderRef FuelSlider;
    TextRef FuelValueTxt;
    ImageRef FillImg;
    engine::Color FuelFillcolor_Normal{0.27f, 0.66f, 0.36f, 1};
    engine::Color FuelFillcolor_Below50{0.96f, 0.75f, 0.18f, 1};
    engine::Color FuelFillcolor_Below25{0.78f, 0.33f, 0.24f, 1};
    ObjectRef LowFuelWarningPanel;
    bool isFilling = false;
    float fuelFilltime = 5;     // seconds from any level to full
    ObjectRef FuelFillingAnim;  // handed over by the pump the vehicle entered
    ObjectRef FuelFillingAskPanel;
    TextRef FuelAskInsTxt;
    SliderRef FuelFillingSliderAsk;
    TextRef FuelfillingValueTxtAsk;
    ImageRef FillImgFuelFillingAsk;
    engine::Ref<engine::Button> WatchVidRewardedBtn;
    ObjectRef FuelFillingAskPanel_CloseBtn;  // levels that must refuel hide it
    ObjectRef FuelFillingPanel;
    SliderRef FuelFillingSlider;
    TextRef FuelfillingValueTxt;
    ImageRef FillImgFuelFilling;
    ImageRef FuelFillingImg;  // refill progress 0..1
    // Raised when the vehicle is handed back, after a refill or a cancelled offer.
    engine::Event OnFuelFillingComplete;
    ObjectRef BusParkPosition;  // handed over by the pump: child VehicleID is the park pose

    // ---- runtime
    float currentFuelValue = 0;
    bool engineStarted = false;
    float initialFuel = 0, finalFuel = 0, t = 0;
    ObjectRef FuelTankOpening;
    bool isEmpty = false, once = false, once_warning = false, once_fuelfill = false;
    int AwardCounter = 0;  // free refills given this level
    engine::Quaternion TempRot;
    bool FilledByWatchVid = false;

    // Free refills a level offers for a rewarded video.
    static constexpr int kFreeFillsPerLevel = 2;

    void SetFuelValueTo(float fuelValue);
    // The pump's event: parks the vehicle and shows the offer.
    void AskToTrigger_FuelFilling();
    void FuelFillAskPanel_Ok();
    void FuelFillAskPanel_Cancle();
    // The offer's video button: asks for a rewarded advert for a free refill.
    void OnWatchVidRewardedPressed();
    // The rewarded advert was watched: a free refill half a second later.
    void AwardFreeFuelFilling();
    void ReactivateRewardBtn();
    void Trigger_FuelFilling();
    void StartFilling();
    void ResumeBus();
    void StopBus();
    void StopBus_Fail_OutOfFuel();

    // The meters.
    void UpdateUserFuelMeter();
    void UpdatefillBarColor();
    void InitUserFuelFillingMeter();
    void UpdateUserFuelFillingMeter();
    void UpdatefillBarColorFuelFilling();

    // "57%": the level rounded up, a percent sign without a space.
    static std::string MeterText(float fuelValue);
    // The band colour a level shows: above 50 normal, above 25 the below-50
    // colour, 25 or less the below-25 colour.
    engine::Color BandColor(float fuelValue) const;
    // A refill offer is open at a pump (the vehicle is parked, waiting for an answer).
    bool OfferOpen() const { return offerOpen_; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void FetchVehicle();
    packages::VehicleController* Vehicle();
    void TakeVehicle(bool take);
    void SetRewardButtonUsable(bool usable);
    void FillCompleted();
    engine::Routine AwardRoutine();

    engine::Ref<packages::VehicleController> vehicle_;
    bool fuelSetByLevel_ = false;
    bool offerOpen_ = false;
};

}  // namespace game
