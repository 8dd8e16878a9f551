/*
 * Drives the garage screen, where the player browses vehicles, buys them or earns them through
 * adverts. SelectVehicle is the centre: it sends the old vehicle away, brings the new one in, then
 * redraws buttons, price and sliders through Current(), which reads the shared index
 * SV::VehicleID. Purchases and rewards change the saved keys first and then select the same
 * vehicle again, so the buttons follow what is saved. Playing stores the choice as the last
 * selection and leads on to the level list or straight into the game.
 */
#include "game/menus/VehicleSelectionController.h"

#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/menus/AIVehicleLerp.h"
#include "game/menus/MainMenuController.h"
#include "game/presentation/cameras/LerpToTarget.h"
#include "game/services/ads/RewardedAdsController.h"
#include "game/state/Modes.h"
#include "game/state/PlayersPrefs.h"
#include "game/state/StaticVariables.h"

namespace game {

using SV = StaticVariables;

namespace {
// Holds the controller that woke last; Instance() gives null until Awake has run.
engine::Ref<VehicleSelectionController> g_instance;

// Null when the model is gone or carries no AIVehicleLerp, so callers check before they move
// anything.
AIVehicleLerp* MoverOf(const VehicleAttributes& v) {
    engine::GameObject* model = v.VehicleModel.Get();
    return model ? model->GetComponent<AIVehicleLerp>() : nullptr;
}
}  // namespace

VehicleSelectionController* VehicleSelectionController::Instance() {
    return g_instance.Get();
}

// The list follows the current mode, so the same index can mean a different vehicle once the mode
// changes.
bool VehicleSelectionController::DeliveryList() const {
    return CurrentModeInfo().vehicles == VehicleType::DeliveryVehicle;
}

const VehicleSelectionController::Records& VehicleSelectionController::CurrentVehDetailsData()
    const {
    return DeliveryList() ? DeliveryVehiclesDetailsData : VehiclesDetailsData;
}

// Looks up by SV::VehicleID, not currentVehicleId, and gives null for an index outside the list or
// an entry whose Ref is empty.
VehicleAttributes* VehicleSelectionController::Current() const {
    const Records& list = CurrentVehDetailsData();
    int id = SV::VehicleID;
    return id >= 0 && id < static_cast<int>(list.size()) ? list[static_cast<size_t>(id)].Get()
                                                         : nullptr;
}

std::string VehicleSelectionController::PercentText(float value) {
    // Rounded to a thousandth of a per cent first, so 0.725f reads 72.5 and not 72.49999.
    double percent = std::round(static_cast<double>(value) * 100.0 * 1000.0) / 1000.0;
    std::ostringstream out;
    // The stream's default format drops trailing zeros and keeps six significant digits: 0.5 gives
    // "50%", and 0.123456 is rounded to 12.346 above and gives "12.346%".
    out << percent << "%";
    return out.str();
}

void VehicleSelectionController::Awake() {
    g_instance = this;
    // The key of passenger vehicle 0 stands for the whole set: once it exists neither loop runs,
    // so trials already won are not put back to 0 at the next start.
    if (!engine::Prefs::HasKey(SV::Key(SV::VehicleTrialPrefsPV, 0))) {
        for (size_t i = 0; i < VehiclesDetailsData.size(); ++i)
            engine::Prefs::SetInt(SV::Key(SV::VehicleTrialPrefsPV, static_cast<int>(i)), 0);
        for (size_t j = 0; j < DeliveryVehiclesDetailsData.size(); ++j)
            engine::Prefs::SetInt(SV::Key(SV::VehicleTrialPrefsDV, static_cast<int>(j)), 0);
    }
}

// OnSecondTime is set when the garage is left by its back button, so showings after that rebuild
// the list from the saved selection.
void VehicleSelectionController::OnEnable() {
    // Also when the list on show is not the current mode's: the menu builds
    // it at start for the mode played last, and a Delivery player chosen
    // since must not be offered buses.
    if (OnSecondTime || shownDelivery_ != DeliveryList()) SetUpVehicleList();
    if (game::MainMenuController* menu = MainMenuController.Get()) menu->SetGarageOrbitInput(true);
}

void VehicleSelectionController::SetUpVehicleList() {
    if (!engine::Prefs::HasKey(SV::LastSelectedVehicle))
        engine::Prefs::SetInt(SV::LastSelectedVehicle, 0);
    if (!engine::Prefs::HasKey(SV::LastSelectedDeliveryVehicle))
        engine::Prefs::SetInt(SV::LastSelectedDeliveryVehicle, 0);
    // Both parents go off first, so a change of mode cannot leave the other list's set standing
    // beside the new one.
    engine::SetActiveIfAlive(VehiclesParent, false);
    engine::SetActiveIfAlive(DeliveryVehiclesParent, false);
    trainUnlocked = false;
    // Remembered so that OnEnable can tell when the mode has since moved to the other list.
    shownDelivery_ = DeliveryList();
    if (shownDelivery_) {
        currentVehicleId = engine::Prefs::GetInt(SV::LastSelectedDeliveryVehicle);
        engine::SetActiveIfAlive(DeliveryVehiclesParent, true);
        // Set ahead of SelectVehicle, which would otherwise take an index left over from the
        // passenger list as the delivery vehicle being left.
        SV::VehicleID = currentVehicleId;
        engine::SetTextIfAlive(SubTitleTxt, DeliverySubTitle);
    } else {
        currentVehicleId = engine::Prefs::GetInt(SV::LastSelectedVehicle);
        engine::SetActiveIfAlive(VehiclesParent, true);
        engine::SetTextIfAlive(SubTitleTxt, FareSubTitle);
    }
    SelectVehicle(currentVehicleId);
}

// Also called with the vehicle already on show, after a purchase or a reward: the drive-in then
// plays again from its start and the buttons are read afresh from the saved keys.
void VehicleSelectionController::SelectVehicle(int VehicleId) {
    const Records& list = CurrentVehDetailsData();
    VehicleAttributes* next = VehicleId >= 0 && VehicleId < static_cast<int>(list.size())
                                  ? list[static_cast<size_t>(VehicleId)].Get()
                                  : nullptr;
    // A bad index returns before anything is touched, so SV::VehicleID and the vehicle on show
    // stay as they were.
    if (!next) {
        engine::Log::Error("VehicleSelectionController: no vehicle " + std::to_string(VehicleId) +
                           " in the " + (DeliveryList() ? "delivery" : "passenger") + " list");
        return;
    }
    // This has to run before SV::VehicleID changes, because Current() still finds the vehicle
    // being left. Its horn is called off since it may be waiting out its 1.25 s when the player
    // browses on quickly.
    if (VehicleAttributes* previous = Current()) {
        previous->CancelInvoke("PlayHorn");
        if (AIVehicleLerp* mover = MoverOf(*previous))
            mover->TriggerLerpTo(previous->VehicleInitialPos.Get(), false);
    }
    // Hides the meshes of both lists, the next vehicle's included; that one is switched on again
    // below.
    SetAllVehiclesMesh(false);
    // The two indices are kept equal here: the arrow buttons step currentVehicleId, while
    // Current() and the other screens' shared state go by SV::VehicleID.
    SV::VehicleID = VehicleId;
    currentVehicleId = VehicleId;
    SetAllVehicles_LightsandParticles(false);

    AIVehicleLerp* mover = MoverOf(*next);
    // Any slide still running must end before the model is placed, or it would go on moving it.
    // When the same vehicle is selected again, this also ends the slide home started above.
    if (mover) mover->StopLerp();
    engine::SetActiveIfAlive(next->VehicleModel, true);
    engine::SetActiveIfAlive(next->VehicleMesh, true);
    next->Stop_Wheels_Rot();
    engine::GameObject* model = next->VehicleModel.Get();
    if (engine::GameObject* from = next->VehicleInitialPos.Get(); model && from)
        model->transform().SetPositionAndRotation(from->transform().position(),
                                                  from->transform().rotation());
    // Started only after the model stands at its initial position, so the drive-in covers the
    // whole way even if the vehicle was caught halfway home.
    if (mover) mover->TriggerLerpTo(next->VehicleFinalPos.Get(), true);
    engine::SetActiveIfAlive(next->VehicleParticles, true);
    engine::SetActiveIfAlive(next->VehicleLights, true);
    next->InvokeHorn();
    if (LerpToTarget* cam = camTarget.Get()) cam->TriggerLerpTo(next->VehicleCamTarget.Get());
    engine::SetTextIfAlive(TitleTxt, next->VehicleTitle);

    // Both calls read Current(), so they must come after SV::VehicleID has been set.
    SetNavigationBtns();
    SetSelectedVehicleDetails();
}

// Steps forward but stops at the end of the list. With three vehicles, a press at 1 goes to 2 and
// hides the button; a press at 2 stays there and only selects it again.
void VehicleSelectionController::NextVehiclePressed() {
    int count = static_cast<int>(CurrentVehDetailsData().size());
    if (currentVehicleId < count - 1) ++currentVehicleId;
    if (currentVehicleId == count - 1) engine::SetActiveIfAlive(NextBtn, false);
    SelectVehicle(currentVehicleId);
}

// The mirror of NextVehiclePressed, stopping at 0. SelectVehicle sets both arrows again, which
// brings the next button back after the last vehicle is left.
void VehicleSelectionController::PreviousVehiclePressed() {
    if (currentVehicleId > 0) --currentVehicleId;
    if (currentVehicleId == 0) engine::SetActiveIfAlive(PreviousBtn, false);
    SelectVehicle(currentVehicleId);
}

// Clears the five action buttons, then shows those that fit the saved state. Ownership is tested
// first, so an owned vehicle offers selection whatever its reward type says.
void VehicleSelectionController::SetNavigationBtns() {
    int count = static_cast<int>(CurrentVehDetailsData().size());
    engine::SetActiveIfAlive(PreviousBtn, currentVehicleId != 0);
    engine::SetActiveIfAlive(NextBtn, currentVehicleId != count - 1);
    // Switched off before the early return below, so a missing vehicle leaves no button from the
    // previous one.
    for (ObjectRef* b : {&SelectBtn, &BuyBtn, &FreeTrialAdBtn, &FreeTrialPlayBtn, &WatchXVidBtn})
        engine::SetActiveIfAlive(*b, false);
    VehicleAttributes* v = Current();
    if (!v) return;
    if (engine::Prefs::GetInt(v->OwnedKey()) == 1) {
        engine::SetActiveIfAlive(SelectBtn, true);
        return;
    }
    // The reward type is saved as its name, so it is compared as text with VehicleRewardTypeName.
    const std::string reward = engine::Prefs::GetString(v->RewardTypeKey());
    if (reward == VehicleRewardTypeName(VehicleRewardType::UnlockableVehicle)) {
        engine::SetActiveIfAlive(WatchXVidBtn, true);
        engine::SetActiveIfAlive(BuyBtn, true);
        // What is still to watch: with 5 required and 2 watched, the button reads "Watch 3
        // Videos".
        VidsNo =
            engine::Prefs::GetInt(v->VidsToWatchKey()) - engine::Prefs::GetInt(v->VidsWatchedKey());
        engine::SetTextIfAlive(WatchXVidBtnTxt,
                               "Watch " + std::to_string(VidsNo) + " Videos \nto UNLOCK");
    } else if (reward == VehicleRewardTypeName(VehicleRewardType::TryableVehicle)) {
        // A trial already won shows only the play button; without one, the advert and the purchase
        // are offered side by side.
        if (engine::Prefs::GetInt(v->TrialKey()) == 1) {
            engine::SetActiveIfAlive(FreeTrialPlayBtn, true);
        } else {
            engine::SetActiveIfAlive(FreeTrialAdBtn, true);
            engine::SetActiveIfAlive(BuyBtn, true);
        }
    }
    // A missing reward key (a record that never ran) offers nothing.
}

void VehicleSelectionController::SetSelectedVehicleDetails() {
    VehicleAttributes* v = Current();
    if (!v) return;
    // Reads where a bar stands now, so it glides from the last vehicle's value instead of starting
    // at zero. A missing slider counts as 0.
    auto start = [](const engine::Ref<engine::Slider>& s) {
        engine::Slider* slider = s.Get();
        return slider ? slider->value() : 0.0f;
    };
    initValueHS = start(handlingSlider), finalValueHS = v->handling;
    initValueB = start(brakeSlider), finalValueB = v->brake;
    initValueP = start(powerSlider), finalValueP = v->power;
    initValueMS = start(maxSpeedSlider), finalValueMS = v->maxSpeed;
    engine::SetTextIfAlive(handlingTxt, PercentText(v->handling));
    engine::SetTextIfAlive(brakeTxt, PercentText(v->brake));
    engine::SetTextIfAlive(powerTxt, PercentText(v->power));
    engine::SetTextIfAlive(maxSpeedTxt, PercentText(v->maxSpeed));
    engine::SetTextIfAlive(PriceTxt, std::to_string(v->Price));
    // BuyVehicle charges this field and does not read the record again, so it has to be refreshed
    // with every selection.
    currentPrice = v->Price;
    LerpSliders(0.35f);
}

void VehicleSelectionController::LerpSliders(float timetoLerp) {
    // Tweens from the last selection may still be running when the player browses quickly; left
    // alone, they would write to the same sliders as the new ones.
    for (packages::Tween& t : sliderTweens_) t.Cancel();
    sliderTweens_.clear();
    struct Bar {
        engine::Ref<engine::Slider>* slider;
        float from, to;
    };
    for (const Bar& b :
         {Bar{&handlingSlider, initValueHS, finalValueHS},
          Bar{&brakeSlider, initValueB, finalValueB}, Bar{&powerSlider, initValueP, finalValueP},
          Bar{&maxSpeedSlider, initValueMS, finalValueMS}}) {
        // The callback outlives this loop and its Bar entries, so it captures its own copy of the
        // Ref and looks the slider up again at each step.
        engine::Ref<engine::Slider> slider = *b.slider;
        if (!slider.Get()) continue;
        sliderTweens_.push_back(packages::Tween::Value(b.from, b.to, timetoLerp,
                                                       [slider](float value) {
                                                           if (engine::Slider* s = slider.Get())
                                                               s->SetValueWithoutNotify(value);
                                                       })
                                    .SetOnce()
                                    .SetOwner(this));
    }
}

// Leaves the garage with the vehicle on show. The index is saved under the key of the current
// list, which is where SetUpVehicleList opens next time.
void VehicleSelectionController::PlayLevel() {
    engine::Prefs::SetInt(
        DeliveryList() ? SV::LastSelectedDeliveryVehicle : SV::LastSelectedVehicle, SV::VehicleID);
    SetAllInstPanels(false);
    game::MainMenuController* menu = MainMenuController.Get();
    if (menu) menu->ReEnableCashPanel();
    // The mode decides the way on: without a level list the game starts at once, otherwise the
    // level panel comes up.
    if (!CurrentModeInfo().HasLevelList()) {
        // Free and Open world have no level to choose: straight into the city.
        if (menu) {
            engine::SetActiveIfAlive(menu->ModesPanel, false);
            menu->StartGamePlay();
        }
        return;
    }
    SwitchToLevelSelection();
}

void VehicleSelectionController::SwitchToLevelSelection() {
    game::MainMenuController* menu = MainMenuController.Get();
    if (!menu) return;
    engine::SetActiveIfAlive(menu->ModesPanel, false);
    engine::SetActiveIfAlive(menu->LevelsPanel, true);
    menu->ReEnableCashPanel();
}

// Pays for the vehicle on show with the price SetSelectedVehicleDetails stored. Cash equal to the
// price is enough: 500 buys a vehicle at 500, while 499 brings up the not-enough panel and debits
// nothing.
void VehicleSelectionController::BuyVehicle() {
    VehicleAttributes* v = Current();
    if (!v) return;
    currentCash = PlayersPrefs::GetCash();
    if (currentCash < currentPrice) {
        SetAllInstPanels(false);
        engine::SetActiveIfAlive(NotEnoughCashInst, true);
        return;
    }
    PlayersPrefs::DebitCash(currentPrice);
    // Must be saved before SelectVehicle runs below, as SetNavigationBtns reads this key to swap
    // the buying buttons for the select button.
    engine::Prefs::SetInt(v->OwnedKey(), 1);
    engine::SetActiveIfAlive(BuyBtn, false);
    SetAllInstPanels(false);
    engine::SetActiveIfAlive(VehicleUnlockedInst, true);
    SelectVehicle(SV::VehicleID);
}

// Only asks for the advert. The trial itself is saved in TrialReward, which TryRickshaw_Awarded
// starts.
void VehicleSelectionController::ShowFreeTrialAd() {
    RewardedAdsController::Request(RewardAdType::TryRickshaw);
}

void VehicleSelectionController::ShowUnlockAd() {
    RewardedAdsController::Request(RewardAdType::UnlockRickshaw);
}

void VehicleSelectionController::TryRickshaw_Awarded() {
    StartRoutine(TrialReward());
}

void VehicleSelectionController::UnlockRickshaw_Awarded() {
    StartRoutine(UnlockReward());
}

// Saves the trial, then selects the vehicle again so that the trial's play button replaces the
// advert and buy buttons. The vehicle is looked up after the wait, so it is the one on show at
// that moment.
engine::Routine VehicleSelectionController::TrialReward() {
    co_await engine::Wait(kRewardWait);
    engine::Time::SetTimeScale(1);
    if (VehicleAttributes* v = Current()) engine::Prefs::SetInt(v->TrialKey(), 1);
    SelectVehicle(SV::VehicleID);
    ShowRewardedPanel();
}

// Counts one more watched advert and grants the vehicle when the count reaches the required
// number. With 3 required and 1 watched, this advert makes 2 and only the button text changes; the
// next makes 3 and sets ownership.
engine::Routine VehicleSelectionController::UnlockReward() {
    co_await engine::Wait(kRewardWait);
    engine::Time::SetTimeScale(1);
    if (VehicleAttributes* v = Current()) {
        VidsWatched = engine::Prefs::GetInt(v->VidsWatchedKey()) + 1;
        engine::Prefs::SetInt(v->VidsWatchedKey(), VidsWatched);
        totalVidstoWatch = engine::Prefs::GetInt(v->VidsToWatchKey());
        if (VidsWatched == totalVidstoWatch) {
            engine::Prefs::SetInt(v->OwnedKey(), 1);
            // Set before ShowRewardedPanel, which chooses its title by this flag.
            trainUnlocked = true;
            ShowRewardedPanel();
        }
    }
    // Runs for ordinary adverts too, so the number left to watch is brought up to date on the
    // button.
    SelectVehicle(SV::VehicleID);
}

void VehicleSelectionController::ShowRewardedPanel() {
    // Both titles go off first, since the one from an earlier reward may still be active;
    // trainUnlocked then picks one.
    engine::SetActiveIfAlive(Title_FreeTrial, false);
    engine::SetActiveIfAlive(Title_Unlock, false);
    engine::SetActiveIfAlive(VehicleSelectionPanel, false);
    if (game::MainMenuController* menu = MainMenuController.Get())
        engine::SetActiveIfAlive(menu->CashPanel, false);
    engine::SetActiveIfAlive(trainUnlocked ? Title_Unlock : Title_FreeTrial, true);
    engine::SetActiveIfAlive(VehicleAwardedPanel, true);
}

// Swaps the congratulations for the matching notice and brings back the garage and cash panels
// that ShowRewardedPanel hid.
void VehicleSelectionController::OnCongratsClaim() {
    engine::SetActiveIfAlive(VehicleAwardedPanel, false);
    engine::SetActiveIfAlive(trainUnlocked ? VehicleUnlockedInst : VehicleFreeTrialAwardedInst,
                             true);
    engine::SetActiveIfAlive(VehicleSelectionPanel, true);
    if (game::MainMenuController* menu = MainMenuController.Get())
        engine::SetActiveIfAlive(menu->CashPanel, true);
    // Cleared only after the notice has been chosen, so that a later free trial is not announced
    // as an unlock.
    trainUnlocked = false;
}

void VehicleSelectionController::VehicleSelectionBackPressed() {
    SetAllInstPanels(false);
    game::MainMenuController* menu = MainMenuController.Get();
    if (menu) {
        engine::SetActiveIfAlive(menu->VehiclesPanel, false);
        // Switching the panel off and then on makes it go through activation again even if it was
        // already active.
        engine::SetActiveIfAlive(menu->ModesPanel, false);
        engine::SetActiveIfAlive(menu->ModesPanel, true);
        menu->ReEnableCashPanel();
    }
    OnSecondTime = true;
}

// Like the two methods below it, this covers both lists, so nothing of the list that is not on
// show is left out; entries with an empty Ref are passed over.
void VehicleSelectionController::SetAllVehicles(bool state) {
    for (const Records* list : {&VehiclesDetailsData, &DeliveryVehiclesDetailsData})
        for (auto& r : *list)
            if (VehicleAttributes* v = r.Get()) engine::SetActiveIfAlive(v->VehicleModel, state);
}

void VehicleSelectionController::SetAllVehiclesMesh(bool state) {
    for (const Records* list : {&VehiclesDetailsData, &DeliveryVehiclesDetailsData})
        for (auto& r : *list)
            if (VehicleAttributes* v = r.Get()) engine::SetActiveIfAlive(v->VehicleMesh, state);
}

void VehicleSelectionController::SetAllVehicles_LightsandParticles(bool state) {
    for (const Records* list : {&VehiclesDetailsData, &DeliveryVehiclesDetailsData})
        for (auto& r : *list)
            if (VehicleAttributes* v = r.Get()) {
                engine::SetActiveIfAlive(v->VehicleLights, state);
                engine::SetActiveIfAlive(v->VehicleParticles, state);
            }
}

void VehicleSelectionController::SetAllInstPanels(bool state) {
    engine::SetActiveIfAlive(VehicleUnlockedInst, state);
    engine::SetActiveIfAlive(NotEnoughCashInst, state);
}

}  // namespace game

using game::VehicleSelectionController;

KERBSIDE_COMPONENT(VehicleSelectionController, "VehicleSelectionController") {
    using V = VehicleSelectionController;
    // Registers the scene references and the operations under their text names. Running values
    // such as currentVehicleId and currentPrice are not registered, nor are SetNavigationBtns,
    // SetSelectedVehicleDetails and LerpSliders, which run as part of SelectVehicle.
    type.Field("MainMenuController", &V::MainMenuController)
        .Field("camTarget", &V::camTarget)
        .Field("SubTitleTxt", &V::SubTitleTxt)
        .Field("FareSubTitle", &V::FareSubTitle)
        .Field("DeliverySubTitle", &V::DeliverySubTitle)
        .Field("PriceTxt", &V::PriceTxt)
        .Field("TitleTxt", &V::TitleTxt)
        .Field("NotEnoughCashInst", &V::NotEnoughCashInst)
        .Field("VehicleUnlockedInst", &V::VehicleUnlockedInst)
        .Field("VehicleFreeTrialAwardedInst", &V::VehicleFreeTrialAwardedInst)
        .Field("PreviousBtn", &V::PreviousBtn)
        .Field("NextBtn", &V::NextBtn)
        .Field("SelectBtn", &V::SelectBtn)
        .Field("BuyBtn", &V::BuyBtn)
        .Field("FreeTrialAdBtn", &V::FreeTrialAdBtn)
        .Field("FreeTrialPlayBtn", &V::FreeTrialPlayBtn)
        .Field("WatchXVidBtn", &V::WatchXVidBtn)
        .Field("WatchXVidBtnTxt", &V::WatchXVidBtnTxt)
        .Field("VehicleAwardedPanel", &V::VehicleAwardedPanel)
        .Field("Title_FreeTrial", &V::Title_FreeTrial)
        .Field("Title_Unlock", &V::Title_Unlock)
        .Field("VehicleSelectionPanel", &V::VehicleSelectionPanel)
        .Field("handlingSlider", &V::handlingSlider)
        .Field("handlingTxt", &V::handlingTxt)
        .Field("brakeSlider", &V::brakeSlider)
        .Field("brakeTxt", &V::brakeTxt)
        .Field("powerSlider", &V::powerSlider)
        .Field("powerTxt", &V::powerTxt)
        .Field("maxSpeedSlider", &V::maxSpeedSlider)
        .Field("maxSpeedTxt", &V::maxSpeedTxt)
        .Field("VehiclesParent", &V::VehiclesParent)
        .Field("VehiclesDetailsData", &V::VehiclesDetailsData)
        .Field("DeliveryVehiclesParent", &V::DeliveryVehiclesParent)
        .Field("DeliveryVehiclesDetailsData", &V::DeliveryVehiclesDetailsData)
        .Op("SetUpVehicleList", &V::SetUpVehicleList)
        .Op("SelectVehicle", &V::SelectVehicle)
        .Op("NextVehiclePressed", &V::NextVehiclePressed)
        .Op("PreviousVehiclePressed", &V::PreviousVehiclePressed)
        .Op("PlayLevel", &V::PlayLevel)
        .Op("BuyVehicle", &V::BuyVehicle)
        .Op("ShowFreeTrialAd", &V::ShowFreeTrialAd)
        .Op("ShowUnlockAd", &V::ShowUnlockAd)
        .Op("TryRickshaw_Awarded", &V::TryRickshaw_Awarded)
        .Op("UnlockRickshaw_Awarded", &V::UnlockRickshaw_Awarded)
        .Op("ShowRewardedPanel", &V::ShowRewardedPanel)
        .Op("OnCongratsClaim", &V::OnCongratsClaim)
        .Op("VehicleSelectionBackPressed", &V::VehicleSelectionBackPressed)
        .Op("SwitchToLevelSelection", &V::SwitchToLevelSelection)
        .Op("SetAllVehicles", &V::SetAllVehicles)
        .Op("SetAllVehiclesMesh", &V::SetAllVehiclesMesh)
        .Op("SetAllVehicles_LightsandParticles", &V::SetAllVehicles_LightsandParticles)
        .Op("SetAllInstPanels", &V::SetAllInstPanels);
}
