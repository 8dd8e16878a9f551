/*
 * Runs the mode screen between the main panel and the garage. Awake settles the Free mode lock and
 * OnEnable refreshes the screen on each showing. A press then either stores a mode and goes on to
 * the garage, or goes back to the main panel with the last confirmed vehicle. The lock lives in a
 * saved key and the choice in StaticVariables, while panels and cameras are reached through the
 * menu controller; steps that need it are skipped when it is not set.
 */
#include "game/menus/ModesController.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuLinks.h"
#include "game/menus/VehicleSelectionController.h"
#include "game/presentation/cameras/LerpToTarget.h"
#include "game/services/ads/RewardedAdsController.h"
#include "game/state/Modes.h"
#include "game/state/StaticVariables.h"

namespace game {

using SV = StaticVariables;

namespace {
engine::Ref<ModesController> g_instance;
const std::string kFreeModeLocked = "FreeModeLocked";
const std::string kSwipeInstShowed = "SwipeInstShowed";
}  // namespace

ModesController* ModesController::Instance() {
    return g_instance.Get();
}

void ModesController::Awake() {
    g_instance = this;
    // Seeds the lock only when the key is absent, so a 0 written by UnlockFreeMode_Awarded
    // survives the next visit.
    if (!engine::Prefs::HasKey(kFreeModeLocked)) engine::Prefs::SetInt(kFreeModeLocked, 1);
    SetFreeModeUI();
}

void ModesController::SetFreeModeUI() {
    // Only 1 means locked: the advert button shows and the mode button takes no press. With 0 both
    // are reversed.
    bool locked = engine::Prefs::GetInt(kFreeModeLocked) == 1;
    engine::SetActiveIfAlive(FreeModeWatchVideoBtn, locked);
    engine::GameObject* free = FreeModeBtn.Get();
    if (auto* b = free ? free->GetComponent<engine::Button>() : nullptr)
        b->SetInteractable(!locked);
}

void ModesController::UnlockFreeMode_Awarded() {
    // Saved before the refresh, because SetFreeModeUI reads the lock back from the key.
    engine::Prefs::SetInt(kFreeModeLocked, 0);
    SetFreeModeUI();
}

void ModesController::ShowUnlockFreeModeAd() {
    RewardedAdsController::Request(RewardAdType::UnlockFreeMode);
}

void ModesController::OnEnable() {
    if (!engine::Prefs::HasKey(kSwipeInstShowed)) {
        // The key is set as the hint is first shown, not when it is closed, so this code shows it
        // once per save.
        engine::Prefs::SetInt(kSwipeInstShowed, 1);
        engine::SetActiveIfAlive(SwipeInstPanel, true);
    }
    // Both go off before one goes on, so the Park panel makes a real change from inactive to
    // active even if it was already showing.
    engine::SetActiveIfAlive(ModePanel_ParkModeFirst, false);
    engine::SetActiveIfAlive(ModePanel_OpenWorldModeFirst, false);
    engine::SetActiveIfAlive(ModePanel_ParkModeFirst, true);
    game::MainMenuController* menu = MainMenuController.Get();
    // The far clip is 2 while this screen is up; ModesBackPressed puts it back to 250.
    if (menu) menu->SetGarageFarClip(game::MainMenuController::kGarageHiddenFarClip);
    engine::SetTextIfAlive(levelsDoneCareerTxt,
                           std::to_string(engine::Prefs::GetInt(SV::LevelsPrefs)));
    engine::SetTextIfAlive(levelsDoneParkingTxt,
                           std::to_string(engine::Prefs::GetInt(SV::LevelsParkingPrefs)));
    engine::SetTextIfAlive(levelsDoneDeliveryTxt,
                           std::to_string(engine::Prefs::GetInt(SV::LevelsDeliveryPrefs)));
    // Found again on each showing, and null without a menu or garage panel. ModesBackPressed uses
    // the menu's own reference instead.
    engine::GameObject* garage = menu ? menu->VehiclesPanel.Get() : nullptr;
    VehicleSelectionController =
        garage ? garage->GetComponentInChildren<game::VehicleSelectionController>(true) : nullptr;
}

void ModesController::ModePressed(int modeid) {
    if (!FindMode(modeid)) {
        engine::Log::Error("ModesController: " + std::to_string(modeid) + " is no mode");
        return;
    }
    // Stored before ShowGarage, which shows the garage for the current mode. An unknown id has
    // already been turned away, leaving the previous mode in place.
    SV::ModeID = modeid;
    engine::SetActiveIfAlive(SwipeInstPanel, false);
    game::MainMenuController* menu = MainMenuController.Get();
    if (!menu) return;
    engine::SetActiveIfAlive(menu->ModesPanel, false);
    menu->ShowGarage();
}

void ModesController::ModesBackPressed() {
    game::MainMenuController* menu = MainMenuController.Get();
    if (engine::GameObject* cam = menu ? menu->MainMenuCamera.Get() : nullptr)
        if (auto* lerp = cam->GetComponent<LerpToTarget>()) lerp->StopLerp();
    engine::SetActiveIfAlive(SwipeInstPanel, false);
    if (!menu) return;
    engine::SetActiveIfAlive(menu->ModesPanel, false);
    // Off and then on, as in OnEnable, so the main panel is enabled afresh.
    engine::SetActiveIfAlive(menu->MainPanel, false);
    engine::SetActiveIfAlive(menu->MainPanel, true);
    menu->SetGarageOrbitInput(false);
    menu->SetGarageFarClip(game::MainMenuController::kGarageFarClip);
    game::VehicleSelectionController* garage = menu->VehicleSelectionController.Get();
    if (!garage) return;
    bool delivery = CurrentModeInfo().vehicles == VehicleType::DeliveryVehicle;
    // Delivery vehicles keep their own last choice, so the current mode decides which saved id
    // comes back.
    SV::VehicleID =
        engine::Prefs::GetInt(delivery ? SV::LastSelectedDeliveryVehicle : SV::LastSelectedVehicle);
    // The last confirmed vehicle drives in again behind the main panel. The
    // garage selects it, so its body is the one shown even when the player
    // browsed to another vehicle before going back.
    garage->SelectVehicle(SV::VehicleID);
}

void ModesController::GameAdPressed(const std::string& url) {
    MenuLinks::Open(url, MenuLinks::Suffix::None);
}

}  // namespace game

using game::ModesController;

KERBSIDE_COMPONENT(ModesController, "ModesController") {
    using M = ModesController;
    // VehicleSelectionController is not listed; OnEnable fills it at run time.
    type.Field("MainMenuController", &M::MainMenuController)
        .Field("FreeModeWatchVideoBtn", &M::FreeModeWatchVideoBtn)
        .Field("FreeModeBtn", &M::FreeModeBtn)
        .Field("SwipeInstPanel", &M::SwipeInstPanel)
        .Field("ModePanel_OpenWorldModeFirst", &M::ModePanel_OpenWorldModeFirst)
        .Field("ModePanel_ParkModeFirst", &M::ModePanel_ParkModeFirst)
        .Field("levelsDoneCareerTxt", &M::levelsDoneCareerTxt)
        .Field("levelsDoneParkingTxt", &M::levelsDoneParkingTxt)
        .Field("levelsDoneDeliveryTxt", &M::levelsDoneDeliveryTxt)
        .Op("ModePressed", &M::ModePressed)
        .Op("ModesBackPressed", &M::ModesBackPressed)
        .Op("SetFreeModeUI", &M::SetFreeModeUI)
        .Op("UnlockFreeMode_Awarded", &M::UnlockFreeMode_Awarded)
        .Op("ShowUnlockFreeModeAd", &M::ShowUnlockFreeModeAd)
        .Op("GameAdPressed", &M::GameAdPressed);
}
