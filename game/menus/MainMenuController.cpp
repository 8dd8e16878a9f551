/*
 * Drives the main menu by switching panels on and off: main, modes, garage, levels, achievements
 * and the pop-ups over them. Start brings the menu to a known state, then decides from saved keys
 * and static flags whether the privacy policy, the daily reward or the first-play overlay opens,
 * and whether a player back from a level lands on modes or in the garage. The button handlers
 * after it mostly change which panels are active. Every route into a level ends in StartGamePlay,
 * with the chosen vehicle, level and mode waiting in StaticVariables.
 */
#include "game/menus/MainMenuController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/gameplay/CashController.h"
#include "game/menus/BGMusicController.h"
#include "game/menus/Loading.h"
#include "game/menus/MenuLinks.h"
#include "game/menus/SettingsController.h"
#include "game/menus/VehicleSelectionController.h"
#include "game/services/ads/AdMob_Tarn.h"
#include "game/state/Modes.h"
#include "game/state/PlayersPrefs.h"
#include "game/state/StaticVariables.h"
#include "packages/cameras/OrbitCamera.h"

namespace game {

using SV = StaticVariables;

namespace {
// For this key and the daily reward key it is their presence that counts, not their value.
// InitialPlayBound is read by value, where 0 means the player has not played yet. Changing any of
// these strings would lose what existing saves have recorded.
const std::string kPrivacyPolicyAccepted = "PrivacyPolicyAccepted";
const std::string kInitialPlayBound = "InitialPlayBound";
const std::string kShowDailyRewardOnce = "ShowDailyRewardOnceOnGameStart";
const std::string kLevelsTest = "LevelsTest";

// Switching off and on makes whatever the panel does on being enabled start over. The panel ends
// up active even if it was hidden before.
void Replay(const engine::Ref<engine::GameObject>& panel) {
    engine::SetActiveIfAlive(panel, false);
    engine::SetActiveIfAlive(panel, true);
}
}  // namespace

// The order carries meaning: pop-ups are closed and the current screen is replayed first, and only
// then are the policy, daily reward and overlay opened, since the earlier steps would hide them or
// bring the main panel back.
void MainMenuController::Start() {
    engine::Time::SetTimeScale(1);
    // The garage's controller is looked up here and is not a registered field. Without a garage
    // panel, or without the component in it, the later uses are skipped through their null checks.
    if (engine::GameObject* garage = VehiclesPanel.Get())
        VehicleSelectionController =
            garage->GetComponentInChildren<game::VehicleSelectionController>(true);
    if (game::SettingsController* s = SettingsController.Get()) s->ApplySavedSettings();

    // Shown just until SetAllSubPanels on the next line hides it again, so it does not stay open.
    engine::SetActiveIfAlive(DailyRewardsPanel, true);
    SetAllSubPanels(false);
    SetUpCurrentActivePanelForAnim();
    SetGarageOrbitInput(false);

    bool privacyOpen = false;
    if (!engine::Prefs::HasKey(kPrivacyPolicyAccepted) && SV::ShowPrivacyPolicy) {
        // Cleared as the policy opens, so coming back to the menu in the same run does not open it
        // again, even if the player declined.
        SV::ShowPrivacyPolicy = false;
        OnPrivacyPolicyPressed();
        privacyOpen = true;
    }
    // Creates the key as 0 for a new player, so the comparisons below work on a stored value.
    if (!engine::Prefs::HasKey(kInitialPlayBound)) engine::Prefs::SetInt(kInitialPlayBound, 0);
    if (!engine::Prefs::HasKey(kShowDailyRewardOnce) &&
        engine::Prefs::GetInt(kInitialPlayBound) == 1) {
        // Written as the panel opens, so this automatic showing happens once, at the first menu
        // start after the play flag has become 1.
        engine::Prefs::SetInt(kShowDailyRewardOnce, 1);
        engine::SetActiveIfAlive(DailyRewardsPanel, true);
    }
    // A player who has never played sees the first-play overlay over the
    // main panel; with the policy open it comes when the policy closes.
    if (!privacyOpen && engine::Prefs::GetInt(kInitialPlayBound) == 0)
        engine::SetActiveIfAlive(MainPanel_PlayBoundBG, true);

    // Both return flags are cleared as they are used, so a later visit starts on the main panel.
    // Should both be set, the garage wins, because SwitchToVehicleSelection hides the modes panel
    // again.
    if (SV::CameFromGamePlay_Next_ModeDone) {
        SV::CameFromGamePlay_Next_ModeDone = false;
        SwitchToModeSelection();
    }
    if (SV::CameFromGamePlay_Garage) {
        SV::CameFromGamePlay_Garage = false;
        SwitchToVehicleSelection();
    }
    if (BGMusicController* music = BGMusicController::Instance()) music->ChangeMusicClip_Menu();
    if (game::VehicleSelectionController* garage = VehicleSelectionController.Get())
        garage->SetUpVehicleList();
    AdMob_Tarn::HideBanner();
    // Has to come last: SwitchToVehicleSelection above may have set it through ShowGarage. The
    // next opening of the garage then counts as the first and relies on the vehicle list set up
    // just now.
    OnSecondTime = false;
}

// Covers the four pop-ups that share this closing step. The exit dialog, the achievements and the
// first-play overlay are handled by their own methods.
void MainMenuController::SetAllSubPanels(bool state) {
    engine::SetActiveIfAlive(DailyRewardsPanel, state);
    engine::SetActiveIfAlive(DailyRewardsCollectPanel, state);
    engine::SetActiveIfAlive(SettingsPanel, state);
    engine::SetActiveIfAlive(PrivacyPolicyPanel, state);
}

// Replays the first active panel in the order listed, or the main panel when none is. The order
// matters because SwitchToLevelSelection leaves levels and garage both active, and the levels lie
// on top. If no other panel is active, this also turns a hidden main panel back on.
void MainMenuController::SetUpCurrentActivePanelForAnim() {
    ObjectRef* shown = &MainPanel;
    for (ObjectRef* p : {&ModesPanel, &LevelsPanel, &AchievenmentsPanel, &VehiclesPanel})
        if (engine::GameObject* g = p->Get(); g && g->activeSelf()) {
            shown = p;
            break;
        }
    Replay(*shown);
    ReEnableCashPanel();
}

void MainMenuController::ReEnableCashPanel() {
    Replay(CashPanel);
}

// Does nothing without a garage camera or an orbit component on it. Start passes false, so the
// menu begins with the orbit camera taking no input.
void MainMenuController::SetGarageOrbitInput(bool takeInput) {
    engine::GameObject* cam = GarageCamera.Get();
    if (auto* orbit = cam ? cam->GetComponent<packages::OrbitCamera>() : nullptr)
        orbit->takeInput = takeInput;
}

void MainMenuController::SetGarageFarClip(float farClip) {
    engine::GameObject* cam = GarageCamera.Get();
    if (auto* camera = cam ? cam->GetComponent<engine::Camera>() : nullptr)
        camera->farClipPlane = farClip;
}

void MainMenuController::StartGamePlay() {
    engine::GameObject* loading = Loading.Get();
    if (!loading) {
        // Hiding the panels without a way out would leave the player stuck.
        engine::Log::Error("MainMenuController: no loading screen set");
        return;
    }
    // The name is set before the object is activated, because Loading::OnEnable starts the routine
    // that loads SceneName.
    if (auto* l = loading->GetComponent<game::Loading>()) l->SceneName = GamePlaySceneName;
    loading->SetActive(true);
}

void MainMenuController::OnStartPlayPressed() {
    SwitchToModeSelection();
}

void MainMenuController::SwitchToModeSelection() {
    engine::SetActiveIfAlive(MainPanel, false);
    engine::SetActiveIfAlive(ModesPanel, true);
    ReEnableCashPanel();
}

// Shared by the garage button and the return from a level. The first opening after Start shows the
// list as Start prepared it; later ones restore the saved vehicle, since the mode may have changed
// in between.
void MainMenuController::ShowGarage() {
    SetGarageFarClip(kGarageFarClip);
    engine::SetActiveIfAlive(VehiclesPanel, true);
    if (OnSecondTime) {
        // Delivery vehicles and the others have separate saved choices, so the current mode
        // decides which one is read. SV::VehicleID is set before the list is rebuilt and the
        // vehicle selected.
        bool delivery = CurrentModeInfo().vehicles == VehicleType::DeliveryVehicle;
        SV::VehicleID = engine::Prefs::GetInt(delivery ? SV::LastSelectedDeliveryVehicle
                                                       : SV::LastSelectedVehicle);
        if (game::VehicleSelectionController* garage = VehicleSelectionController.Get()) {
            garage->SetUpVehicleList();
            garage->SelectVehicle(garage->currentVehicleId);
        }
    } else {
        OnSecondTime = true;
    }
    ReEnableCashPanel();
}

void MainMenuController::SwitchToVehicleSelection() {
    engine::SetActiveIfAlive(MainPanel, false);
    engine::SetActiveIfAlive(ModesPanel, false);
    ShowGarage();
}

// The garage is kept active beneath the levels, so LevelSelectionBackPressed can return to it by
// hiding the levels panel alone.
void MainMenuController::SwitchToLevelSelection() {
    engine::SetActiveIfAlive(MainPanel, false);
    engine::SetActiveIfAlive(VehiclesPanel, true);
    engine::SetActiveIfAlive(LevelsPanel, true);
}

// Resets the four main screens; pop-ups, achievements and the cash panel stay as they are.
void MainMenuController::ReSetPanels() {
    engine::SetActiveIfAlive(MainPanel, true);
    engine::SetActiveIfAlive(ModesPanel, false);
    engine::SetActiveIfAlive(LevelsPanel, false);
    engine::SetActiveIfAlive(VehiclesPanel, false);
}

// Skips the mode, garage and level screens. The IDs count from 0, so this is the first vehicle and
// level 1 of Career.
void MainMenuController::InitialPlayBoundPlayPressed() {
    SV::VehicleID = 0;
    SV::LevelID = 0;
    SV::ModeID = static_cast<int>(Modes::Career);
    StartGamePlay();
}

void MainMenuController::FreeCashPressed() {
    PlayersPrefs::CreditCash(kFreeCash);
}

void MainMenuController::OnExitPressed() {
    engine::SetActiveIfAlive(MainPanel, false);
    engine::SetActiveIfAlive(ExitDialogPanel, true);
}

void MainMenuController::OnExitPanel_OKPressed() {
    engine::Application::Quit();
}

// Undoes OnExitPressed, which hid the main panel behind the dialog.
void MainMenuController::OnExitPanel_CanclePressed() {
    engine::SetActiveIfAlive(ExitDialogPanel, false);
    engine::SetActiveIfAlive(MainPanel, true);
    ReEnableCashPanel();
}

void MainMenuController::OnRateUsPressed(const std::string& url) {
    MenuLinks::Open(url, MenuLinks::Suffix::PackageIdentifier);
}

void MainMenuController::OnMoreGamesPressed(const std::string& url) {
    MenuLinks::Open(url, MenuLinks::Suffix::None);
}

void MainMenuController::OnPrivacyPolicyReadPressed() {
    MenuLinks::Open("PrivacyPolicy", MenuLinks::Suffix::None);
}

void MainMenuController::OnAchievenmentsPressed() {
    engine::SetActiveIfAlive(MainPanel, false);
    engine::SetActiveIfAlive(AchievenmentsPanel, true);
}

// Also closes pop-ups, so one opened over the achievements does not remain above the main panel.
void MainMenuController::OnAchievenmentsBackPressed() {
    SetAllSubPanels(false);
    engine::SetActiveIfAlive(MainPanel, true);
    ReEnableCashPanel();
    engine::SetActiveIfAlive(AchievenmentsPanel, false);
}

void MainMenuController::OnDailyRewardsPressed() {
    engine::SetActiveIfAlive(DailyRewardsPanel, true);
}

// Opening the pop-up left the screen beneath it active, so that screen is found and replayed, be
// it main, modes, levels or garage.
void MainMenuController::OnDailyRewardsBackPressed() {
    SetAllSubPanels(false);
    SetUpCurrentActivePanelForAnim();
}

void MainMenuController::OnSettingsPressed() {
    engine::SetActiveIfAlive(SettingsPanel, true);
}

void MainMenuController::OnSettingsBackPressed() {
    SetAllSubPanels(false);
    engine::SetActiveIfAlive(SettingsPanel, false);
    SetUpCurrentActivePanelForAnim();
}

// Hides the main panel, unlike the settings and daily rewards handlers, so ClosePrivacyPanel has
// to bring it back.
void MainMenuController::OnPrivacyPolicyPressed() {
    engine::SetActiveIfAlive(MainPanel, false);
    engine::SetActiveIfAlive(PrivacyPolicyPanel, true);
}

// The caller decides about the first-play overlay; false leaves it as it is and does not hide it.
void MainMenuController::ClosePrivacyPanel(bool showFirstPlay) {
    SetAllSubPanels(false);
    engine::SetActiveIfAlive(MainPanel, true);
    ReEnableCashPanel();
    if (showFirstPlay) engine::SetActiveIfAlive(MainPanel_PlayBoundBG, true);
}

void MainMenuController::OnPrivacyPolicyAcceptPressed() {
    engine::Prefs::SetInt(kPrivacyPolicyAccepted, 1);
    ClosePrivacyPanel(engine::Prefs::GetInt(kInitialPlayBound) == 0);
}

// The accepted key is not written, so the policy can open again at a menu start where
// SV::ShowPrivacyPolicy is set. Otherwise it closes just as accepting does.
void MainMenuController::OnPrivacyPolicyDeclinePressed() {
    ClosePrivacyPanel(engine::Prefs::GetInt(kInitialPlayBound) == 0);
}

void MainMenuController::OnPrivacyPolicyBackPressed() {
    ClosePrivacyPanel(!engine::Prefs::HasKey(kInitialPlayBound));
}

void MainMenuController::PlayClickSound() {
    if (engine::AudioSource* s = ClickAS.Get()) s->PlayOneShot(Click_AudioClip);
}

void MainMenuController::SetLevelsTest_On() {
    engine::Prefs::SetInt(kLevelsTest, 1);
}

// Stores 0 and keeps the key, so a reader has to check the value and not whether the key exists.
void MainMenuController::SetLevelsTest_Off() {
    engine::Prefs::SetInt(kLevelsTest, 0);
}

}  // namespace game

using game::MainMenuController;

// Lists what can be reached by name. StartGamePlay is absent because it is called from code, by
// InitialPlayBoundPlayPressed and LevelSelectionController::PlayLevel.
KERBSIDE_COMPONENT(MainMenuController, "MainMenuController") {
    using M = MainMenuController;
    type.Field("GamePlaySceneName", &M::GamePlaySceneName)
        .Field("MainMenuCamera", &M::MainMenuCamera)
        .Field("GarageCamera", &M::GarageCamera)
        .Field("MainPanel", &M::MainPanel)
        .Field("MainPanel_PlayBoundBG", &M::MainPanel_PlayBoundBG)
        .Field("VehiclesPanel", &M::VehiclesPanel)
        .Field("ModesPanel", &M::ModesPanel)
        .Field("LevelsPanel", &M::LevelsPanel)
        .Field("CashPanel", &M::CashPanel)
        .Field("SettingsPanel", &M::SettingsPanel)
        .Field("Loading", &M::Loading)
        .Field("ExitDialogPanel", &M::ExitDialogPanel)
        .Field("AchievenmentsPanel", &M::AchievenmentsPanel)
        .Field("DailyRewardsPanel", &M::DailyRewardsPanel)
        .Field("DailyRewardsCollectPanel", &M::DailyRewardsCollectPanel)
        .Field("PrivacyPolicyPanel", &M::PrivacyPolicyPanel)
        .Field("CashController", &M::CashController)
        .Field("SettingsController", &M::SettingsController)
        .Field("ClickAS", &M::ClickAS)
        .Field("Click_AudioClip", &M::Click_AudioClip)
        .Op("OnStartPlayPressed", &M::OnStartPlayPressed)
        .Op("SwitchToModeSelection", &M::SwitchToModeSelection)
        .Op("SwitchToVehicleSelection", &M::SwitchToVehicleSelection)
        .Op("SwitchToLevelSelection", &M::SwitchToLevelSelection)
        .Op("ReSetPanels", &M::ReSetPanels)
        .Op("InitialPlayBoundPlayPressed", &M::InitialPlayBoundPlayPressed)
        .Op("FreeCashPressed", &M::FreeCashPressed)
        .Op("OnExitPressed", &M::OnExitPressed)
        .Op("OnExitPanel_OKPressed", &M::OnExitPanel_OKPressed)
        .Op("OnExitPanel_CanclePressed", &M::OnExitPanel_CanclePressed)
        .Op("OnRateUsPressed", &M::OnRateUsPressed)
        .Op("OnMoreGamesPressed", &M::OnMoreGamesPressed)
        .Op("OnAchievenmentsPressed", &M::OnAchievenmentsPressed)
        .Op("OnAchievenmentsBackPressed", &M::OnAchievenmentsBackPressed)
        .Op("OnDailyRewardsPressed", &M::OnDailyRewardsPressed)
        .Op("OnDailyRewardsBackPressed", &M::OnDailyRewardsBackPressed)
        .Op("OnSettingsPressed", &M::OnSettingsPressed)
        .Op("OnSettingsBackPressed", &M::OnSettingsBackPressed)
        .Op("OnPrivacyPolicyPressed", &M::OnPrivacyPolicyPressed)
        .Op("OnPrivacyPolicyAcceptPressed", &M::OnPrivacyPolicyAcceptPressed)
        .Op("OnPrivacyPolicyDeclinePressed", &M::OnPrivacyPolicyDeclinePressed)
        .Op("OnPrivacyPolicyBackPressed", &M::OnPrivacyPolicyBackPressed)
        .Op("OnPrivacyPolicyReadPressed", &M::OnPrivacyPolicyReadPressed)
        .Op("PlayClickSound", &M::PlayClickSound)
        .Op("SetLevelsTest_On", &M::SetLevelsTest_On)
        .Op("SetLevelsTest_Off", &M::SetLevelsTest_Off)
        .Op("ReEnableCashPanel", &M::ReEnableCashPanel);
}
