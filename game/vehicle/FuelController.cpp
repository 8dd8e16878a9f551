/*
 * Keeps one fuel level and drives the meters, the low-fuel warning, the out-of-fuel fail and the
 * pump refill from it. FixedUpdate drains or fills the level and fires the one-time events. A pump
 * visit runs AskToTrigger_FuelFilling, then an answer: cancel goes straight to ResumeBus, while
 * cash or a reward goes through Trigger_FuelFilling, StartFilling, the fill in FixedUpdate and
 * FillCompleted to ResumeBus. StopBus must come before ResumeBus, because it saves the rotation
 * that ResumeBus restores. Flags such as isFilling, offerOpen_ and FilledByWatchVid carry the
 * state between these steps.
 */
#include "game/vehicle/FuelController.h"

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Progress.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/menus/AudioController.h"
#include "game/presentation/Fade.h"
#include "game/services/ads/AdMob_Tarn.h"
#include "game/state/PlayersPrefs.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/VehicleComponents.h"
#include "packages/ui/ShineEffect.h"
#include "packages/ui/UIAnimation.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleInput.h"
#include "packages/vehicle/VehicleSound.h"

namespace game {

using engine::GameObject;
using SV = StaticVariables;

namespace {
void FadeScreen() {
    if (Fade* f = Fade::Instance()) f->TriggerFadeInOut();
}
// Shared by the driving, offer and filling meters so that they read alike. The slider takes a
// fraction and the text a rounded-up percent: 56.2 sets the slider to 0.562 and shows 57%.
void SetMeter(const FuelController::SliderRef& slider, const FuelController::TextRef& text,
              float fuelValue) {
    if (engine::Slider* s = slider.Get()) s->SetValue(fuelValue / 100.0f);
    engine::SetTextIfAlive(text, FuelController::MeterText(fuelValue));
}
void Tint(const FuelController::ImageRef& image, const engine::Color& c) {
    if (engine::Image* i = image.Get()) i->color = c;
}
}  // namespace

// ---- first run --------------------------------------------------------------------------

void FuelController::Awake() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
        AudioController = refs->AudioController;
    }
    // Needs GameManager from the registry block above, since the current vehicle is read from it.
    FetchVehicle();
    once = once_warning = FilledByWatchVid = false;
    AwardCounter = 0;
    // A level that set its own starting fuel before this first ran keeps it.
    if (!fuelSetByLevel_) currentFuelValue = totalFuelCapacity;
    UpdateUserFuelMeter();
    engine::SetTextIfAlive(FuelAskInsTxt, std::to_string(FuelFillPrice));
    // Written only when absent, so a count from earlier levels is kept.
    if (!engine::Prefs::HasKey(SV::TotalFuelTanksFilled))
        engine::Prefs::SetInt(SV::TotalFuelTanksFilled, 0);
}

// Refreshes both CurrentBus and the cached controller, so the two refer to the same vehicle.
void FuelController::FetchVehicle() {
    // The orchestrator's vehicle; without an orchestrator, the one already set.
    if (game::GameManager* gm = GameManager.Get()) CurrentBus = gm->CurrentVehicle;
    vehicle_ = engine::FindInChildren<packages::VehicleController>(CurrentBus);
}

packages::VehicleController* FuelController::Vehicle() {
    // A vehicle made again (the change-vehicle restart) is picked up here.
    if (!vehicle_) FetchVehicle();
    return vehicle_.Get();
}

// ---- every physics step -------------------------------------------------------------------

void FuelController::FixedUpdate() {
    // Copied from the shared static on each step; the rest of this method depends on it.
    engineStarted = SV::isEngineStarted;
    if (!engineStarted) return;  // not even a running refill moves on
    const float step = engine::Time::fixedDeltaTime();

    packages::VehicleController* vc = Vehicle();
    // Fuel goes only while the throttle is pressed, never during a refill or after running dry. At
    // the default rate of 1 per second, a tank of 100 lasts 100 seconds of throttle.
    if (!isEmpty && !isFilling && vc && vc->throttleInput > 0) {
        currentFuelValue -= fuelComsumptionRate * step;
        UpdateUserFuelMeter();
    }

    // Tested after the drain, so it reacts in the same step that crosses the limit. The latch is
    // cleared only in Awake, so a refill followed by a second low level does not warn again.
    if (currentFuelValue <= fuelwarningValue && !once_warning) {
        once_warning = true;
        if (game::AudioController* audio = AudioController.Get())
            audio->PlayThisOneShot(audio->ObstacleHitSFX);
        // The other panel is hidden before the warning is shown.
        if (game::UIController* hud = UIController.Get())
            engine::SetActiveIfAlive(hud->SpeedStarEarnedPanel, false);
        engine::SetActiveIfAlive(LowFuelWarningPanel, true);
    }

    // The last drain can land slightly below zero, hence `<=` and the meter being written as an
    // exact 0. `once` keeps the fail from being raised again on each later step.
    if (currentFuelValue <= 0 && !once) {
        isEmpty = once = true;
        if (engine::Slider* s = FuelSlider.Get()) s->SetValue(0);
        engine::SetTextIfAlive(FuelValueTxt, "0 %");
        StopBus_Fail_OutOfFuel();
    }

    if (isFilling) {
        // `t` is carried from step to step and `k` is the progress used for the blend. Filling
        // from 40 to 100, a `k` of 0.5 gives 40 + 60 * 0.5 = 70.
        float k = engine::AdvanceProgress(t, step, fuelFilltime);
        currentFuelValue = initialFuel + (finalFuel - initialFuel) * k;
        if (engine::Image* img = FuelFillingImg.Get()) img->fillAmount = k;
        UpdateUserFuelMeter();
        UpdateUserFuelFillingMeter();
        UpdatefillBarColorFuelFilling();
        // Tests the progress just advanced, so the full level has already been drawn when the
        // refill ends.
        if (t >= 1 && !once_fuelfill) FillCompleted();
    }
}

// Ends the fill exactly once: the latch and isFilling are both changed before anything else, so
// the next physics step does not fill again. The vehicle is not given back here but 0.3 seconds
// after the fade is triggered.
void FuelController::FillCompleted() {
    once_fuelfill = true;
    isFilling = false;
    UpdateUserFuelMeter();
    UpdateUserFuelFillingMeter();
    UpdatefillBarColorFuelFilling();
    FadeScreen();
    Invoke("ResumeBus", 0.3f);
    // The count is stored, so refills add up across levels, and paid and free ones both count.
    // Testing for equality writes each achievement only on the refill that reaches it: a stored 2
    // becomes 3 and sets key 1, a stored 24 becomes 25 and sets key 7.
    int filled = engine::Prefs::GetInt(SV::TotalFuelTanksFilled) + 1;
    engine::Prefs::SetInt(SV::TotalFuelTanksFilled, filled);
    if (filled == 3) engine::Prefs::SetInt(SV::Key(SV::AchievementPrefs, 1), 1);
    if (filled == 25) engine::Prefs::SetInt(SV::Key(SV::AchievementPrefs, 7), 1);
}

// ---- meters --------------------------------------------------------------------------------

std::string FuelController::MeterText(float fuelValue) {
    // Summed float steps land a hair above a whole number; that is not the next percent.
    return std::to_string(static_cast<int>(std::ceil(fuelValue - 1e-4f))) + "%";
}

// Compares the fuel level itself, not its share of totalFuelCapacity. The limits belong to the
// lower band: 50 already gets the Below50 colour and 25 the Below25 colour.
engine::Color FuelController::BandColor(float fuelValue) const {
    if (fuelValue > 50) return FuelFillcolor_Normal;
    if (fuelValue > 25) return FuelFillcolor_Below50;
    return FuelFillcolor_Below25;
}

void FuelController::SetFuelValueTo(float fuelValue) {
    // Remembered so that Awake, if it runs after this call, does not overwrite the level with a
    // full tank.
    fuelSetByLevel_ = true;
    currentFuelValue = fuelValue;
    UpdateUserFuelMeter();
}

// Meter and colour are updated together; code that changes currentFuelValue has to call this for
// the driving display to follow.
void FuelController::UpdateUserFuelMeter() {
    SetMeter(FuelSlider, FuelValueTxt, currentFuelValue);
    UpdatefillBarColor();
}

void FuelController::UpdatefillBarColor() {
    Tint(FillImg, BandColor(currentFuelValue));
}

// Sets the offer's meter and the filling panel's meter to the same level before either is seen.
// During the fill only the second one moves, through UpdateUserFuelFillingMeter.
void FuelController::InitUserFuelFillingMeter() {
    SetMeter(FuelFillingSliderAsk, FuelfillingValueTxtAsk, currentFuelValue);
    SetMeter(FuelFillingSlider, FuelfillingValueTxt, currentFuelValue);
}

void FuelController::UpdateUserFuelFillingMeter() {
    SetMeter(FuelFillingSlider, FuelfillingValueTxt, currentFuelValue);
}

void FuelController::UpdatefillBarColorFuelFilling() {
    engine::Color c = BandColor(currentFuelValue);
    Tint(FillImgFuelFilling, c);
    Tint(FillImgFuelFillingAsk, c);
}

// ---- at a pump -----------------------------------------------------------------------------

// Takes the vehicle from the player (body held, input and engine sound off)
// or gives it back.
void FuelController::TakeVehicle(bool take) {
    // Each part is looked up separately, so a vehicle that lacks one still has the others
    // switched.
    if (auto* body = engine::FindInChildren<engine::Rigidbody>(CurrentBus))
        body->SetIsKinematic(take);
    if (auto* input = engine::FindInChildren<packages::VehicleInput>(CurrentBus)) {
        input->SetEnabled(!take);
        // Cleared only when taking the vehicle, so a pedal held on arrival does not stay pressed
        // while it is parked.
        if (take) input->ResetAllVehicleInputs();
    }
    if (auto* sound = engine::FindInChildren<packages::VehicleSound>(CurrentBus))
        sound->SetEnabled(!take);
}

void FuelController::StopBus() {
    TakeVehicle(true);
    if (game::UIController* hud = UIController.Get()) hud->SetControls(false);
    GameObject* bus = CurrentBus.Get();
    if (!bus) return;
    GameObject* poses = BusParkPosition.Get();
    // VehicleID is used as a child index, so it is checked against both ends: three poses accept
    // 0, 1 and 2.
    bool present = poses && SV::VehicleID >= 0 && SV::VehicleID < poses->transform().childCount();
    GameObject* pose = present ? poses->transform().GetChild(SV::VehicleID) : nullptr;
    if (pose) {
        bus->transform().SetPosition(pose->transform().position());
        // Must be read before the park rotation is applied, otherwise ResumeBus would restore the
        // park pose instead of the arrival direction.
        TempRot = bus->transform().rotation();
        bus->transform().SetRotation(pose->transform().rotation());
    } else {
        // Parked where it stands: it still leaves facing the way it came.
        TempRot = bus->transform().rotation();
        engine::Log::Error("FuelController on '" + gameObject()->name +
                           "': the pump has no park pose for vehicle " +
                           std::to_string(SV::VehicleID));
    }
    // The body was held only while being placed. Input and sound stay off until ResumeBus.
    if (auto* body = engine::FindInChildren<engine::Rigidbody>(CurrentBus))
        body->SetIsKinematic(false);
}

void FuelController::AskToTrigger_FuelFilling() {
    StopBus();
    // Meters and colours are set before the panel opens, so it never shows the level of an earlier
    // visit.
    InitUserFuelFillingMeter();
    UpdatefillBarColorFuelFilling();
    engine::SetActiveIfAlive(FuelFillingAskPanel, true);
    // From here a reward is accepted; each of the three answers clears this flag again.
    offerOpen_ = true;
}

void FuelController::FuelFillAskPanel_Ok() {
    offerOpen_ = false;
    engine::SetActiveIfAlive(FuelFillingAskPanel, false);
    // Marks the refill as paid before it is triggered, because Trigger_FuelFilling reads this flag
    // to decide on the debit.
    FilledByWatchVid = false;
    Trigger_FuelFilling();
}

void FuelController::FuelFillAskPanel_Cancle() {
    offerOpen_ = false;
    engine::SetActiveIfAlive(FuelFillingAskPanel, false);
    // No cash is taken and no fill starts. The vehicle is handed back at once, which also raises
    // OnFuelFillingComplete.
    ResumeBus();
}

void FuelController::OnWatchVidRewardedPressed() {
    // Checked before the advert is shown, so the player does not watch one for a refill that would
    // be turned down.
    if (AwardCounter >= kFreeFillsPerLevel) {
        engine::Log::Warning("FuelController: no more free refills this level");
        return;
    }
    AdMob_Tarn::ShowRewardedAdmob(RewardAdType::FreeFuelFill);
}

void FuelController::AwardFreeFuelFilling() {
    // A reward is only good for the offer it was watched for, and a level
    // gives two; anything else would fill the tank while driving or for free.
    if (!offerOpen_) {
        engine::Log::Warning("FuelController: a free refill arrived with no refill offer open");
        return;
    }
    if (AwardCounter >= kFreeFillsPerLevel) {
        engine::Log::Warning("FuelController: no more free refills this level");
        return;
    }
    // Closed now rather than after the routine's wait: AwardCounter rises only half a second
    // later, so a second reward in that gap has to be stopped by the offer check.
    offerOpen_ = false;
    StartRoutine(AwardRoutine());
}

engine::Routine FuelController::AwardRoutine() {
    co_await engine::Wait(0.5f);
    // Set before the trigger so that no cash is debited.
    FilledByWatchVid = true;
    engine::SetActiveIfAlive(FuelFillingAskPanel, false);
    Trigger_FuelFilling();
    AwardCounter += 1;
    // The second free refill raises the counter from 1 to 2 and switches the button off.
    if (AwardCounter == kFreeFillsPerLevel) SetRewardButtonUsable(false);
}

void FuelController::ReactivateRewardBtn() {
    // Restores the button only; AwardCounter keeps its value, so the limit per level still holds.
    SetRewardButtonUsable(true);
}

void FuelController::SetRewardButtonUsable(bool usable) {
    engine::Button* button = WatchVidRewardedBtn.Get();
    if (!button) return;
    button->SetInteractable(usable);
    GameObject* o = button->gameObject();
    // The shine and animations follow the button, so one that cannot be pressed does not keep
    // attracting attention.
    for (auto* shine : o->GetComponentsInChildren<packages::ShineEffect>(true))
        shine->SetEnabled(usable);
    for (auto* anim : o->GetComponentsInChildren<engine::Animator>(true)) anim->SetEnabled(usable);
    for (auto* anim : o->GetComponentsInChildren<packages::UIAnimation>(true))
        anim->SetEnabled(usable);
}

void FuelController::Trigger_FuelFilling() {
    // Start and end levels are fixed here, and FixedUpdate blends between them. A nearly full tank
    // therefore takes as long to fill as an empty one.
    initialFuel = currentFuelValue;
    finalFuel = totalFuelCapacity;
    if (engine::Image* img = FuelFillingImg.Get()) img->fillAmount = 0;
    // Read again from the current vehicle for each refill, as the vehicle may have been replaced
    // since the last one.
    if (auto* parts = engine::FindInChildren<VehicleComponents>(CurrentBus))
        FuelTankOpening = parts->FuelTankOpening;
    engine::SetActiveIfAlive(FuelTankOpening, true);
    engine::SetActiveIfAlive(FuelFillingPanel, true);
    engine::SetActiveIfAlive(FuelFillingAnim, true);
    // No balance check: a level whose objective is to refuel hides the
    // offer's cancel button, so refusing here would leave the player stuck.
    if (!FilledByWatchVid) PlayersPrefs::DebitCash(FuelFillPrice);
    // The panel and animation are visible for a second before the level starts to rise.
    Invoke("StartFilling", 1.0f);
}

void FuelController::StartFilling() {
    // Progress and the completion latch are reset before isFilling lets FixedUpdate use them; an
    // old `t` of 1 would end the new refill immediately.
    t = 0;
    once_fuelfill = false;
    isFilling = true;
    // The debit has already been decided, so the mark must not carry over and make the next refill
    // free.
    FilledByWatchVid = false;
}

void FuelController::ResumeBus() {
    engine::SetActiveIfAlive(FuelFillingPanel, false);
    engine::SetActiveIfAlive(FuelFillingAnim, false);
    // A cancelled offer gets here without Trigger_FuelFilling having looked the opening up.
    if (!FuelTankOpening)
        if (auto* parts = engine::FindInChildren<VehicleComponents>(CurrentBus))
            FuelTankOpening = parts->FuelTankOpening;
    engine::SetActiveIfAlive(FuelTankOpening, false);
    // It leaves facing the way it came in, from the park pose.
    if (GameObject* bus = CurrentBus.Get()) bus->transform().SetRotation(TempRot);
    // Given back only after the turn, so the player never steers from the park rotation.
    TakeVehicle(false);
    if (game::UIController* hud = UIController.Get()) hud->SetControls(true);
    engine::SetActiveIfAlive(LowFuelWarningPanel, false);
    // Raised last, so listeners find the vehicle, controls and panels already back in their
    // driving state.
    OnFuelFillingComplete.Invoke();
}

// ---- out of fuel ---------------------------------------------------------------------------

void FuelController::StopBus_Fail_OutOfFuel() {
    // Nothing here schedules a ResumeBus, so the vehicle stays held behind the fail panel.
    TakeVehicle(true);
    FadeScreen();
    // The level is over: a clock left running would raise a second fail over this one.
    ReferenceManager* refs = ReferenceManagerInstance.Get();
    if (game::Timer* timer = refs ? refs->Timer.Get() : nullptr) timer->ActivateTimer = false;
    if (game::UIController* hud = UIController.Get()) hud->ShowFailPanel_OutOfFuel();
}

}  // namespace game

using game::FuelController;

// The names here are what scenes and events refer to, so renaming a member must leave its string
// alone. StartFilling and ResumeBus are also passed by name to Invoke above. Runtime state such as
// currentFuelValue is left out.
KERBSIDE_COMPONENT(FuelController, "FuelController") {
    type.Field("CurrentBus", &FuelController::CurrentBus)
        .Field("totalFuelCapacity", &FuelController::totalFuelCapacity)
        .Field("fuelComsumptionRate", &FuelController::fuelComsumptionRate)
        .Field("fuelwarningValue", &FuelController::fuelwarningValue)
        .Field("FuelFillPrice", &FuelController::FuelFillPrice)
        .Field("FuelUI", &FuelController::FuelUI)
        .Field("FuelSlider", &FuelController::FuelSlider)
        .Field("FuelValueTxt", &FuelController::FuelValueTxt)
        .Field("FillImg", &FuelController::FillImg)
        .Field("FuelFillcolor_Normal", &FuelController::FuelFillcolor_Normal)
        .Field("FuelFillcolor_Below50", &FuelController::FuelFillcolor_Below50)
        .Field("FuelFillcolor_Below25", &FuelController::FuelFillcolor_Below25)
        .Field("LowFuelWarningPanel", &FuelController::LowFuelWarningPanel)
        .Field("fuelFilltime", &FuelController::fuelFilltime)
        .Field("FuelFillingAnim", &FuelController::FuelFillingAnim)
        .Field("FuelFillingAskPanel", &FuelController::FuelFillingAskPanel)
        .Field("FuelAskInsTxt", &FuelController::FuelAskInsTxt)
        .Field("FuelFillingSliderAsk", &FuelController::FuelFillingSliderAsk)
        .Field("FuelfillingValueTxtAsk", &FuelController::FuelfillingValueTxtAsk)
        .Field("FillImgFuelFillingAsk", &FuelController::FillImgFuelFillingAsk)
        .Field("WatchVidRewardedBtn", &FuelController::WatchVidRewardedBtn)
        .Field("FuelFillingAskPanel_CloseBtn", &FuelController::FuelFillingAskPanel_CloseBtn)
        .Field("FuelFillingPanel", &FuelController::FuelFillingPanel)
        .Field("FuelFillingSlider", &FuelController::FuelFillingSlider)
        .Field("FuelfillingValueTxt", &FuelController::FuelfillingValueTxt)
        .Field("FillImgFuelFilling", &FuelController::FillImgFuelFilling)
        .Field("FuelFillingImg", &FuelController::FuelFillingImg)
        .Field("OnFuelFillingComplete", &FuelController::OnFuelFillingComplete)
        .Field("BusParkPosition", &FuelController::BusParkPosition)
        .Op("SetFuelValueTo", &FuelController::SetFuelValueTo)
        .Op("AskToTrigger_FuelFilling", &FuelController::AskToTrigger_FuelFilling)
        .Op("FuelFillAskPanel_Ok", &FuelController::FuelFillAskPanel_Ok)
        .Op("FuelFillAskPanel_Cancle", &FuelController::FuelFillAskPanel_Cancle)
        .Op("OnWatchVidRewardedPressed", &FuelController::OnWatchVidRewardedPressed)
        .Op("AwardFreeFuelFilling", &FuelController::AwardFreeFuelFilling)
        .Op("ReactivateRewardBtn", &FuelController::ReactivateRewardBtn)
        .Op("Trigger_FuelFilling", &FuelController::Trigger_FuelFilling)
        .Op("StartFilling", &FuelController::StartFilling)
        .Op("ResumeBus", &FuelController::ResumeBus)
        .Op("StopBus", &FuelController::StopBus)
        .Op("StopBus_Fail_OutOfFuel", &FuelController::StopBus_Fail_OutOfFuel);
}
