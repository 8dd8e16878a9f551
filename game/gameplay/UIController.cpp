/*
 * Drives the gameplay HUD: counters, control schemes, objective and route panels, the end-of-level
 * and pause screens, and the way out to another scene. Panels that take over the screen hide the
 * driving controls first, and closing them brings the controls back according to the engine state
 * or the resume path. Progress is read from StaticVariables, other components are reached through
 * ReferenceManager, and both may be missing, so lookups are tested before use. Every exit sets the
 * target scene on the loading screen before that screen is activated.
 */
#include "game/gameplay/UIController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/menus/AudioController.h"
#include "game/menus/Loading.h"
#include "game/menus/SettingsController.h"
#include "game/services/ads/AdMob_Tarn.h"
#include "game/services/analytics/Data_Tarn.h"
#include "game/services/analytics/FirebaseCaller.h"
#include "game/state/Modes.h"
#include "game/state/PlayersPrefs.h"
#include "game/state/StaticVariables.h"
#include "game/state/TrialPrefs.h"
#include "packages/vehicle/VehicleSound.h"
#include "sdk/analytics/ProgressionAnalyticsSdk.h"

namespace game {

using SV = StaticVariables;

namespace {
// Off and on again: the panel's appear animation plays once more.
void Replay(const engine::Ref<engine::GameObject>& o) {
    engine::SetActiveIfAlive(o, false);
    // A panel that was hidden ends up shown, so the counter updates below also open their panels.
    engine::SetActiveIfAlive(o, true);
}
SettingsController* Settings() {
    // Null when there is no registry or it has no settings controller, so callers test the result.
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->SettingsController.Get() : nullptr;
}
std::string LevelProgression() {
    // LevelID counts from 0 while reports count from 1: mode 2 with LevelID 4 gives "Mode 2 Level
    // 5".
    return "Mode " + std::to_string(SV::ModeID) + " Level " + std::to_string(SV::LevelID + 1);
}
}  // namespace

std::string UIController::ToDualDigit(int x) {
    return SV::ToDualDigit(x);
}

// Copies the registry's references and brings the HUD to its starting state. The registry is
// filled in Awake, so it can be read by now.
void UIController::Start() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        EngineStarter = refs->EngineStarter;
        Timer = refs->Timer;
        AudioController = refs->AudioController;
    }
    // The controls start hidden; closing the objective or a route panel brings them back through
    // ControlsAfterPanel.
    SetControls(false);
    SV::currentControlid = engine::Prefs::GetInt(SV::ControlIdPrefs);
    // Applies the scheme saved earlier. A stored value other than 0 or 1 matches neither test and
    // leaves the scene's own control objects as they are.
    if (SV::currentControlid == 0) SetScheme(0);
    if (SV::currentControlid == 1) SetScheme(1);
    // Re-arms the music fade that the first OK on the objective panel sets off.
    once = false;
}

// ---- counters -------------------------------------------------------------

void UIController::UpdateHitCounter() {
    engine::SetTextIfAlive(
        HitCounterTxt, ToDualDigit(SV::CurrentHits) + " / " + ToDualDigit(SV::TotalHitsAllowed));
    Replay(HitCounterPanel);
}

void UIController::UpdateDamageCounter() {
    // Each hit counts as ten percent: 3 hits read as 30 percent and fill 0.3 of the image, and 10
    // hits fill it completely. The fill division is done in float, because 3 / 10 in integers
    // would be 0.
    engine::SetTextIfAlive(DamageTxt, ToDualDigit(SV::CurrentHits * 10) + " %");
    if (engine::Image* img = DamageImg.Get())
        img->fillAmount = static_cast<float>(SV::CurrentHits) / 10.0f;
    Replay(DamagePanel);
}

void UIController::UpdateCheckPointCounter() {
    engine::SetTextIfAlive(CheckPointTxt, ToDualDigit(SV::currentCheckPoints) + " / " +
                                              ToDualDigit(SV::totalCheckPoints));
    Replay(CheckPointPanel);
}

void UIController::UpdateCoinsCounter() {
    // Modes without coins leave the counter untouched, so callers need not check the mode
    // themselves.
    if (!CurrentModeInfo().coinCounter) return;
    engine::Text* t = CoinCounterTxt.Get();
    if (!t) return;
    // Same restart of the animation as Replay, but on the text's own object. The text changes
    // while the object is off, so the new count is in place when it reappears.
    t->gameObject()->SetActive(false);
    t->text = ToDualDigit(SV::CurrentCoins) + " / " + ToDualDigit(SV::TotalCoins);
    t->gameObject()->SetActive(true);
}

void UIController::UpdateSpeedMeter(float currentSpeed) {
    // Floors instead of rounding: with a factor of 2 and a speed of 10.7, the product 21.4 is
    // shown as 21.
    engine::SetTextIfAlive(
        SpeedMeterTxt,
        std::to_string(static_cast<int>(std::floor(DisplayMultiplyFactor * currentSpeed))));
}

void UIController::ShowParkingLevelTitlePanel() {
    engine::SetTextIfAlive(ParkingLevelTitleText, "LEVEL " + ToDualDigit(SV::LevelID + 1));
    engine::SetActiveIfAlive(ParkingLevelTitlePanel, true);
}

void UIController::SetAndStartTimer(int minutes, int seconds) {
    // Looks the timer up in the registry instead of using the copy made in Start, so this also
    // works when called before Start has run.
    ReferenceManager* refs = ReferenceManager::Instance();
    game::Timer* timer = refs ? refs->Timer.Get() : nullptr;
    if (!timer) {
        engine::Log::Error("SetAndStartTimer: the scene has no level timer");
        // Returns before the panel is opened, so no countdown panel appears without a clock behind
        // it.
        return;
    }
    // Both fields must be set before ActivateTheTimer, which works out the remaining time from
    // them. The clock then starts after the timer's own initial wait.
    timer->Minutes = minutes;
    timer->Seconds = seconds;
    timer->ActivateTheTimer();
    engine::SetActiveIfAlive(TimerPanel, true);
}

// Switches the vehicle controls, the engine controls and the map canvas together. The map canvas
// is also switched by SetCanvases, so where both are called the later call decides its state.
void UIController::SetControls(bool state) {
    engine::SetActiveIfAlive(VehicleControls, state);
    engine::SetActiveIfAlive(EngineControls, state);
    if (engine::Canvas* c = MapCanvas.Get()) c->SetEnabled(state);
}

// ---- control schemes ------------------------------------------------------

void UIController::SetScheme(int id) {
    // The value returned by the save, not the id, selects what is shown, so the screen follows the
    // scheme that was stored.
    bool wheel = PlayersPrefs::SaveControlScheme(id);
    // The outgoing control type is turned off before the other is turned on, so the two are not
    // active together.
    engine::SetActiveIfAlive(wheel ? ControlType_Buttons : ControlType_Wheel, false);
    engine::SetActiveIfAlive(wheel ? ControlType_Wheel : ControlType_Buttons, true);
    // The toggle shows the scheme it would switch to.
    if (engine::Image* img = ControlToggleBtnImg.Get())
        img->sprite = wheel ? ControlSprite_Buttons : ControlSprite_Wheel;
}

void UIController::SetcontrolToRightLeftButtons() {
    SetScheme(0);
}
void UIController::SetControlsToSteerignWheel() {
    SetScheme(1);
}
void UIController::ToggleControl() {
    // Scheme 0 goes to 1, and any other current value goes back to 0.
    SetScheme(SV::currentControlid != 0 ? 0 : 1);
}

// ---- objective and route panels ------------------------------------------

void UIController::ShowObjectivePanel(const std::string& objInst, float panelShowDelay) {
    // The controls go away at once while the panel waits for the delay. The texts are filled in
    // meanwhile, so they are ready when ShowObjPanel opens it. This form leaves the three star
    // texts as they were.
    SetControls(false);
    engine::SetTextIfAlive(ObjectiveText, objInst);
    SetObjLvlTexts();
    Invoke("ShowObjPanel", panelShowDelay);
}

void UIController::ShowObjectivePanel(const std::string& objInst, const std::string& objstar1,
                                      const std::string& objstar2, const std::string& objstar3,
                                      float panelShowDelay) {
    // Same sequence as the shorter form, with the star goals filled in as well.
    SetControls(false);
    engine::SetTextIfAlive(ObjectiveText, objInst);
    engine::SetTextIfAlive(ObjStar_1_Text, objstar1);
    engine::SetTextIfAlive(ObjStar_2_Text, objstar2);
    engine::SetTextIfAlive(ObjStar_3_Text, objstar3);
    SetObjLvlTexts();
    // Scheduled by name: this string, the one in the other overload and the Op entry at the end
    // have to stay the same.
    Invoke("ShowObjPanel", panelShowDelay);
}

void UIController::ShowObjPanel() {
    // Second half of both ShowObjectivePanel forms, run once their delay is over.
    engine::SetActiveIfAlive(ObjectivePanel, true);
}

void UIController::SetObjLvlTexts() {
    // A mode with its own title shows that; otherwise the level number is shown counting from 1,
    // so LevelID 0 is the first level.
    const ModeInfo& mode = CurrentModeInfo();
    engine::SetTextIfAlive(ObjPanelLvlNoText,
                           mode.title ? mode.title : "LEVEL " + ToDualDigit(SV::LevelID + 1));
}

void UIController::ControlsAfterPanel() {
    // With the engine off only the engine controls come back.
    if (SV::isEngineStarted)
        SetControls(true);
    else
        engine::SetActiveIfAlive(EngineControls, true);
}

void UIController::ObjectivePanelOkPressed() {
    // Closes the panel before restoring controls. The controls that return depend on whether the
    // engine is running.
    engine::SetActiveIfAlive(ObjectivePanel, false);
    ControlsAfterPanel();
    // The objective panel can be opened again during a level, but the music is faded out on the
    // first OK alone. The banner is requested on every OK.
    if (!once) {
        once = true;
        if (SettingsController* settings = Settings()) settings->FadeMusicOut();
    }
    AdMob_Tarn::ShowBanner();
}

void UIController::ShowRouteStartedPanel() {
    // Hidden here and restored by RouteStartedPanelOkPressed, so the two calls belong together.
    SetControls(false);
    engine::SetActiveIfAlive(RouteStartedPanel, true);
}

void UIController::RouteStartedPanelOkPressed() {
    engine::SetActiveIfAlive(RouteStartedPanel, false);
    // The open-world route's path display restarts here once routes exist.
    ControlsAfterPanel();
}

void UIController::ShowRouteCompletedPanel() {
    SetControls(false);
    // Opening the panel is what enables RouteCompleteController, so the route is counted and paid
    // there, not here. It has to be closed in between for the next route to be counted.
    engine::SetActiveIfAlive(RouteCompletedPanel, true);
}

void UIController::RouteCompletedPanelContinue() {
    engine::SetActiveIfAlive(RouteCompletedPanel, false);
    // Counterpart of the HideBanner call made when the route-completed panel was enabled.
    AdMob_Tarn::ShowBanner();
    ControlsAfterPanel();
}

// ---- end of level ---------------------------------------------------------

void UIController::SetCanvases(bool enabled) {
    // Either canvas may be absent from a scene; the other is still switched.
    if (engine::Canvas* c = MapCanvas.Get()) c->SetEnabled(enabled);
    if (engine::Canvas* c = DynamicCanvas.Get()) c->SetEnabled(enabled);
}

void UIController::SetMainCamera(bool enabled) {
    // Asks the registry for the camera on each call and does nothing if either is gone.
    if (ReferenceManager* refs = ReferenceManager::Instance())
        if (engine::Camera* cam = refs->MainCam.Get()) cam->SetEnabled(enabled);
}

void UIController::Fail(const ObjectRef& reason) {
    // The controls go and the reason is shown straight away; the fail panel follows half a second
    // later. Canvases and camera stay on during that gap, because ShowFailPanel is what turns them
    // off.
    SetControls(false);
    engine::SetActiveIfAlive(reason, true);
    Invoke("ShowFailPanel", 0.5f);
}

void UIController::ShowFailPanel() {
    SetCanvases(false);
    SetMainCamera(false);
    // Picks the button set before the panel opens. A stored value of 1 means the level was awarded
    // as a trial and gets its own buttons; any other value gets the normal ones.
    bool playOnce = engine::Prefs::GetInt(SV::LevelTrialAwardedPrefs) == 1;
    engine::SetActiveIfAlive(playOnce ? TrialLevelAward_FailBtns : Normal_FailBtns, true);
    engine::SetActiveIfAlive(FailPanel, true);
    // The failure goes to three analytics services. All of this runs per call, so a second call
    // would report the same failure again.
    sdk::ProgressionAnalyticsSdk::NewProgressionEvent(sdk::ProgressionAnalyticsSdk::Status::Fail,
                                                      LevelProgression());
    Data_Tarn::SendFailEvent(SV::ModeID, SV::LevelID + 1);
    if (FirebaseCaller* f = FirebaseCaller::Instance()) f->SendEvent_Fail();
    AdMob_Tarn::HideBanner();
}

void UIController::ShowLevelCompletePanel(const std::string& compInst) {
    engine::SetTextIfAlive(LvlCompText, compInst);
    // The cheer is started before the shared completion steps. Without an audio controller the
    // panel still opens silently.
    if (game::AudioController* audio = AudioController.Get())
        audio->PlayThisOneShot(audio->CrowdCheer_SFX);
    ShowCompletePanel();
}

void UIController::ShowCompletePanel() {
    SetControls(false);
    // The unlock happens before the panel and its buttons appear, and so before Next can move
    // LevelID on to another level.
    if (GameManager* gm = ReferenceManager::CurrentGameManager()) gm->UnlockLevel();
    SetCanvases(false);
    SetMainCamera(false);
    engine::SetActiveIfAlive(CompletePanel, true);
    // Reported while LevelID still names the level just finished; Next raises it afterwards.
    sdk::ProgressionAnalyticsSdk::NewProgressionEvent(
        sdk::ProgressionAnalyticsSdk::Status::Complete, LevelProgression());
    Data_Tarn::SendCompleteEvent(SV::ModeID, SV::LevelID + 1);
    if (FirebaseCaller* f = FirebaseCaller::Instance()) f->SendEvent_Complete();
    AdMob_Tarn::HideBanner();
}

// ---- pause ----------------------------------------------------------------

namespace {
void SetVehicleSound(bool on) {
    GameManager* gm = ReferenceManager::CurrentGameManager();
    // Searches below the current vehicle. With no game manager or no sound component found, the
    // call does nothing.
    auto* s = gm ? engine::FindInChildren<packages::VehicleSound>(gm->CurrentVehicle) : nullptr;
    if (s) s->SetEnabled(on);
}
}  // namespace

void UIController::PausePressed() {
    // Stopping game time also holds the level countdown, since Timer subtracts the scaled frame
    // time. Whatever is switched off below is switched on again by ResumePressed, so a new step
    // here needs its counterpart there.
    engine::Time::SetTimeScale(0);
    SetControls(false);
    SetCanvases(false);
    SetMainCamera(false);
    SetVehicleSound(false);
    // The pause menu's settings panel shows what is saved, not what it showed last time.
    if (SettingsController* settings = Settings()) settings->ApplySavedSettings();
    engine::SetActiveIfAlive(PausePanel, true);
}

void UIController::ResumePressed() {
    // Takes back the steps of PausePressed and closes its panel last.
    engine::Time::SetTimeScale(1);
    SetControls(true);
    SetCanvases(true);
    SetMainCamera(true);
    SetVehicleSound(true);
    engine::SetActiveIfAlive(PausePanel, false);
}

// ---- leaving the level ----------------------------------------------------

void UIController::DisableAllNativeAdSources() {
    // Closes the three panels that can be open when a level is left. LoadThroughLoadingScreen and
    // LeaveTail both do this just before the loading screen is turned on.
    engine::SetActiveIfAlive(CompletePanel, false);
    engine::SetActiveIfAlive(FailPanel, false);
    engine::SetActiveIfAlive(PausePanel, false);
}

void UIController::ResetFreeDrivePrefs() {
    TrialPrefs::ClearAndRestoreVehicle();
}

void UIController::SetLoadingScene(const std::string& scene) {
    // Has to come before LoadingBG is activated. If the background or its Loading component is
    // missing, the name is dropped without a message.
    if (engine::GameObject* bg = LoadingBG.Get())
        if (auto* loading = bg->GetComponentInChildren<Loading>(true)) loading->SceneName = scene;
}

void UIController::LoadThroughLoadingScreen(const std::string& scene) {
    // Checked before anything changes, so on failure the open panels stay usable and the player is
    // not left with an empty screen.
    if (!LoadingBG) {
        engine::Log::Error("HUD has no loading screen; cannot load '" + scene + "'");
        return;
    }
    SetLoadingScene(scene);
    DisableAllNativeAdSources();
    engine::SetActiveIfAlive(LoadingBG, true);
}

void UIController::LeaveTail(bool stopVehicle) {
    // Shared last part of RestartScene, Home, Garage and Next. It expects the scene name to be set
    // already, since it ends by turning the loading screen on.
    SetCanvases(false);
    GameManager* gm = ReferenceManager::CurrentGameManager();
    // Next passes false and lets the vehicle be; the other three exits stop it. The game manager
    // can be null, so it is tested here and again for the rain.
    if (stopVehicle && gm) gm->StopVehicle();
    if (game::AudioController* audio = AudioController.Get()) audio->StopPlayingSFX();
    if (gm) engine::SetActiveIfAlive(gm->RainPrefab, false);
    DisableAllNativeAdSources();
    engine::SetActiveIfAlive(LoadingBG, true);
    AdMob_Tarn::HideBanner();
}

void UIController::RestartScene() {
    // Unlike the other exits this one does not call ResetFreeDrivePrefs, so a vehicle or level on
    // trial is still on trial after the restart.
    SetLoadingScene(GamePlay_SceneName);
    LeaveTail(true);
}

void UIController::Home() {
    ResetFreeDrivePrefs();
    // The flag is static state, so it outlives this scene and can be read in the one loaded next.
    if (CurrentModeInfo().backToModeScreen) SV::CameFromGamePlay_Next_ModeDone = true;
    SetLoadingScene(Home_SceneName);
    LeaveTail(true);
}

void UIController::Garage() {
    ResetFreeDrivePrefs();
    // Loads the same scene as Home; this flag is what tells the two exits apart afterwards.
    SV::CameFromGamePlay_Garage = true;
    if (CurrentModeInfo().backToModeScreen) SV::CameFromGamePlay_Next_ModeDone = true;
    SetLoadingScene(Home_SceneName);
    LeaveTail(true);
}

void UIController::Next() {
    const ModeInfo& mode = CurrentModeInfo();
    if (mode.HasLevelList()) {
        // LastLevel is compared with the zero-based LevelID, so it is the highest index and not a
        // count. If it is 9, finishing LevelID 8 moves on to 9, and finishing 9 takes the branch
        // below.
        total_Levels = mode.LastLevel();
        // Past the last level there is nothing to go on to.
        if (SV::LevelID >= mode.LastLevel()) {
            SV::CameFromGamePlay_Next_ModeDone = true;
            SetLoadingScene(Next_SceneName);
        } else {
            // The raised index must survive the scene change, so the StaticVariables reset made by
            // the next scene's registry has to leave LevelID alone.
            SV::LevelID += 1;
            SetLoadingScene(GamePlay_SceneName);
        }
    } else if (mode.backToModeScreen) {
        SV::CameFromGamePlay_Next_ModeDone = true;
        SetLoadingScene(Next_SceneName);
    }
    // Otherwise (the open world) the loading screen keeps the scene it has.
    LeaveTail(false);
    // After the loading screen started: the scene it loads is still a frame away.
    ResetFreeDrivePrefs();
}

}  // namespace game

using game::UIController;

// Publishes scene-set fields and callable operations under string names. ShowObjPanel and
// ShowFailPanel are started through Invoke with these same strings, so renaming one means changing
// both places. ShowObjectivePanel is not listed; having two overloads, its address could not be
// passed without a cast to choose one.
KERBSIDE_COMPONENT(UIController, "UIController") {
    type.Field("Home_SceneName", &UIController::Home_SceneName)
        .Field("GamePlay_SceneName", &UIController::GamePlay_SceneName)
        .Field("Next_SceneName", &UIController::Next_SceneName)
        .Field("LoadingBG", &UIController::LoadingBG)
        .Field("CutSceneBorder", &UIController::CutSceneBorder)
        .Field("AnimSkipButton", &UIController::AnimSkipButton)
        .Field("AnimSkipBtnImg", &UIController::AnimSkipBtnImg)
        .Field("AnimSkipBtnSpriteSimple", &UIController::AnimSkipBtnSpriteSimple)
        .Field("CamSnapPanel", &UIController::CamSnapPanel)
        .Field("EngineButton", &UIController::EngineButton)
        .Field("ResetButton", &UIController::ResetButton)
        .Field("ParkingLevelTitlePanel", &UIController::ParkingLevelTitlePanel)
        .Field("ParkingLevelTitleText", &UIController::ParkingLevelTitleText)
        .Field("ControlsToDisable_ParkingMode", &UIController::ControlsToDisable_ParkingMode)
        .Field("ReverseToParking_InstPanel", &UIController::ReverseToParking_InstPanel)
        .Field("ObjectivePanel", &UIController::ObjectivePanel)
        .Field("ObjectivePanelOKBtn", &UIController::ObjectivePanelOKBtn)
        .Field("ObjectiveText", &UIController::ObjectiveText)
        .Field("ObjPanelLvlNoText", &UIController::ObjPanelLvlNoText)
        .Field("ObjStar_1_Text", &UIController::ObjStar_1_Text)
        .Field("ObjStar_2_Text", &UIController::ObjStar_2_Text)
        .Field("ObjStar_3_Text", &UIController::ObjStar_3_Text)
        .Field("RouteStartedPanel", &UIController::RouteStartedPanel)
        .Field("RouteCompletedPanel", &UIController::RouteCompletedPanel)
        .Field("CurrentRouteValueText", &UIController::CurrentRouteValueText)
        .Field("RouteAutoPanel", &UIController::RouteAutoPanel)
        .Field("AcceptBtn", &UIController::AcceptBtn)
        .Field("DeclineBtn", &UIController::DeclineBtn)
        .Field("OpenCabinetToggleBtn", &UIController::OpenCabinetToggleBtn)
        .Field("DeliveryCompletePanel", &UIController::DeliveryCompletePanel)
        .Field("SpeedMeterPanel", &UIController::SpeedMeterPanel)
        .Field("SpeedMeterLimitObj", &UIController::SpeedMeterLimitObj)
        .Field("SpeedLimitWarningPanel", &UIController::SpeedLimitWarningPanel)
        .Field("SpeedStarEarnedPanel", &UIController::SpeedStarEarnedPanel)
        .Field("SpeedMeterTxt", &UIController::SpeedMeterTxt)
        .Field("DisplayMultiplyFactor", &UIController::DisplayMultiplyFactor)
        .Field("SpeedLimitExceededPanel", &UIController::SpeedLimitExceededPanel)
        .Field("SpeedValueExcTxt", &UIController::SpeedValueExcTxt)
        .Field("NoBrakesWarningPanel", &UIController::NoBrakesWarningPanel)
        .Field("NoBrakesWarningCutScene", &UIController::NoBrakesWarningCutScene)
        .Field("TimerPanel", &UIController::TimerPanel)
        .Field("RaceCountDownPanel", &UIController::RaceCountDownPanel)
        .Field("CoinsCounterPanel", &UIController::CoinsCounterPanel)
        .Field("CoinPickIndPanel", &UIController::CoinPickIndPanel)
        .Field("CoinCounterTxt", &UIController::CoinCounterTxt)
        .Field("HitCounterPanel", &UIController::HitCounterPanel)
        .Field("HitIndicatorPanel", &UIController::HitIndicatorPanel)
        .Field("HitCounterTxt", &UIController::HitCounterTxt)
        .Field("DamagePanel", &UIController::DamagePanel)
        .Field("DamageIndPanel", &UIController::DamageIndPanel)
        .Field("DamageImg", &UIController::DamageImg)
        .Field("DamageTxt", &UIController::DamageTxt)
        .Field("CheckPointAheadInd", &UIController::CheckPointAheadInd)
        .Field("CheckPointPanel", &UIController::CheckPointPanel)
        .Field("CheckPointPickIndicatorPanel", &UIController::CheckPointPickIndicatorPanel)
        .Field("CheckPointTxt", &UIController::CheckPointTxt)
        .Field("RejoinConvoyInstPanel", &UIController::RejoinConvoyInstPanel)
        .Field("RejoinConvoytimer_Txt", &UIController::RejoinConvoytimer_Txt)
        .Field("PausePanel", &UIController::PausePanel)
        .Field("CompletePanel", &UIController::CompletePanel)
        .Field("LvlCompText", &UIController::LvlCompText)
        .Field("FailPanel", &UIController::FailPanel)
        .Field("TrialLevelAward_FailBtns", &UIController::TrialLevelAward_FailBtns)
        .Field("Normal_FailBtns", &UIController::Normal_FailBtns)
        .Field("FailReason_OutOfFuel", &UIController::FailReason_OutOfFuel)
        .Field("FailReason_OutOfTime", &UIController::FailReason_OutOfTime)
        .Field("FailReason_HurdleHit", &UIController::FailReason_HurdleHit)
        .Field("FailReason_OverSpeed", &UIController::FailReason_OverSpeed)
        .Field("FailReason_PoliceAlert", &UIController::FailReason_PoliceAlert)
        .Field("FailReason_RaceLost", &UIController::FailReason_RaceLost)
        .Field("FailReason_VehicleDamaged", &UIController::FailReason_VehicleDamaged)
        .Field("FailReason_CheckPointMissed", &UIController::FailReason_CheckPointMissed)
        .Field("FailReason_LeftConvoy", &UIController::FailReason_LeftConvoy)
        .Field("VehicleControls", &UIController::VehicleControls)
        .Field("EngineControls", &UIController::EngineControls)
        .Field("MapCanvas", &UIController::MapCanvas)
        .Field("DynamicCanvas", &UIController::DynamicCanvas)
        .Field("Map", &UIController::Map)
        .Field("ControlType_Buttons", &UIController::ControlType_Buttons)
        .Field("ControlType_Wheel", &UIController::ControlType_Wheel)
        .Field("ControlToggleBtnImg", &UIController::ControlToggleBtnImg)
        .Field("ControlSprite_Wheel", &UIController::ControlSprite_Wheel)
        .Field("ControlSprite_Buttons", &UIController::ControlSprite_Buttons)
        .Field("NonUsableControls_Level08", &UIController::NonUsableControls_Level08)
        .Op("UpdateHitCounter", &UIController::UpdateHitCounter)
        .Op("UpdateDamageCounter", &UIController::UpdateDamageCounter)
        .Op("UpdateCheckPointCounter", &UIController::UpdateCheckPointCounter)
        .Op("UpdateCoinsCounter", &UIController::UpdateCoinsCounter)
        .Op("UpdateSpeedMeter", &UIController::UpdateSpeedMeter)
        .Op("ShowParkingLevelTitlePanel", &UIController::ShowParkingLevelTitlePanel)
        .Op("SetControls", &UIController::SetControls)
        .Op("ShowObjPanel", &UIController::ShowObjPanel)
        .Op("ObjectivePanelOkPressed", &UIController::ObjectivePanelOkPressed)
        .Op("SetObjLvlTexts", &UIController::SetObjLvlTexts)
        .Op("ShowRouteStartedPanel", &UIController::ShowRouteStartedPanel)
        .Op("RouteStartedPanelOkPressed", &UIController::RouteStartedPanelOkPressed)
        .Op("ShowRouteCompletedPanel", &UIController::ShowRouteCompletedPanel)
        .Op("RouteCompletedPanelContinue", &UIController::RouteCompletedPanelContinue)
        .Op("ShowFailPanel_VehicleDamaged", &UIController::ShowFailPanel_VehicleDamaged)
        .Op("ShowFailPanel_RaceLost", &UIController::ShowFailPanel_RaceLost)
        .Op("ShowFailPanel_OutOfFuel", &UIController::ShowFailPanel_OutOfFuel)
        .Op("ShowFailPanel_OutOfTime", &UIController::ShowFailPanel_OutOfTime)
        .Op("ShowFailPanel_HurdleHit", &UIController::ShowFailPanel_HurdleHit)
        .Op("ShowFailPanel_PoliceAlert", &UIController::ShowFailPanel_PoliceAlert)
        .Op("ShowFailPanel_LeftConvoy", &UIController::ShowFailPanel_LeftConvoy)
        .Op("ShowFailPanel_CheckPointMissed", &UIController::ShowFailPanel_CheckPointMissed)
        .Op("ShowFailPanel_OverSpeed", &UIController::ShowFailPanel_OverSpeed)
        .Op("ShowFailPanel", &UIController::ShowFailPanel)
        .Op("ShowLevelCompletePanel", &UIController::ShowLevelCompletePanel)
        .Op("ShowCompletePanel", &UIController::ShowCompletePanel)
        .Op("PausePressed", &UIController::PausePressed)
        .Op("ResumePressed", &UIController::ResumePressed)
        .Op("RestartScene", &UIController::RestartScene)
        .Op("Next", &UIController::Next)
        .Op("Home", &UIController::Home)
        .Op("Garage", &UIController::Garage)
        .Op("ToggleControl", &UIController::ToggleControl)
        .Op("SetcontrolToRightLeftButtons", &UIController::SetcontrolToRightLeftButtons)
        .Op("SetControlsToSteerignWheel", &UIController::SetControlsToSteerignWheel)
        .Op("DisableAllNativeAdSources", &UIController::DisableAllNativeAdSources)
        .Op("ResetFreeDrivePrefs", &UIController::ResetFreeDrivePrefs);
}
