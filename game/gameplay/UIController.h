#pragma once
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class Timer;
class AudioController;
class EngineStarter;

// The in-game HUD: driving controls and their two schemes, counters,
// objective and route panels, pause, fail and complete panels, and the ways
// out of a level. It decides nothing about when a level ends; level scripts,
// stops, fuel, contacts and traffic call it.
class UIController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;

    // ---- runtime references, taken from the registry
    engine::Ref<ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::EngineStarter> EngineStarter;
    engine::Ref<game::Timer> Timer;
    engine::Ref<game::AudioController> AudioController;

    // ---- scene names and loading
    std::string Home_SceneName = "Menu";
    std::string GamePlay_SceneName = "GamePlay";
    std::string Next_SceneName = "Menu";
    ObjectRef LoadingBG;

    // ---- switched by others
    ObjectRef CutSceneBorder, AnimSkipButton, CamSnapPanel;
    engine::Ref<engine::Image> AnimSkipBtnImg;
    engine::SpriteRef AnimSkipBtnSpriteSimple;
    ObjectRef EngineButton, ResetButton;
    ObjectRef ParkingLevelTitlePanel, ReverseToParking_InstPanel;
    TextRef ParkingLevelTitleText;
    std::vector<ObjectRef> ControlsToDisable_ParkingMode;
    ObjectRef ObjectivePanel, ObjectivePanelOKBtn;
    TextRef ObjectiveText, ObjPanelLvlNoText, ObjStar_1_Text, ObjStar_2_Text, ObjStar_3_Text;
    ObjectRef RouteStartedPanel, RouteCompletedPanel, RouteAutoPanel, AcceptBtn, DeclineBtn;
    TextRef CurrentRouteValueText;
    ObjectRef OpenCabinetToggleBtn, DeliveryCompletePanel;
    ObjectRef SpeedMeterPanel, SpeedMeterLimitObj, SpeedLimitWarningPanel, SpeedStarEarnedPanel,
        SpeedLimitExceededPanel;
    TextRef SpeedMeterTxt, SpeedValueExcTxt;
    float DisplayMultiplyFactor = 1.0f;
    ObjectRef NoBrakesWarningPanel, NoBrakesWarningCutScene;
    ObjectRef TimerPanel, RaceCountDownPanel;
    ObjectRef CoinsCounterPanel, CoinPickIndPanel;
    TextRef CoinCounterTxt;
    ObjectRef HitCounterPanel, HitIndicatorPanel;
    TextRef HitCounterTxt;
    ObjectRef DamagePanel, DamageIndPanel;
    engine::Ref<engine::Image> DamageImg;
    TextRef DamageTxt;
    ObjectRef CheckPointAheadInd, CheckPointPanel, CheckPointPickIndicatorPanel;
    TextRef CheckPointTxt;
    ObjectRef RejoinConvoyInstPanel;
    TextRef RejoinConvoytimer_Txt;

    // ---- end of level
    ObjectRef PausePanel, CompletePanel, FailPanel, TrialLevelAward_FailBtns, Normal_FailBtns;
    TextRef LvlCompText;
    ObjectRef FailReason_OutOfFuel, FailReason_OutOfTime, FailReason_HurdleHit,
        FailReason_OverSpeed, FailReason_PoliceAlert, FailReason_RaceLost,
        FailReason_VehicleDamaged, FailReason_CheckPointMissed, FailReason_LeftConvoy;

    // ---- controls
    ObjectRef VehicleControls, EngineControls, Map, ControlType_Buttons, ControlType_Wheel;
    engine::Ref<engine::Canvas> MapCanvas, DynamicCanvas;
    engine::Ref<engine::Image> ControlToggleBtnImg;
    engine::SpriteRef ControlSprite_Wheel, ControlSprite_Buttons;
    std::vector<ObjectRef> NonUsableControls_Level08;

    // ---- runtime
    bool once = false;
    int total_Levels = 0;  // last level index of the mode, as the last Next() read it

    // Counters: each rewrites its text and (but coins) replays its panel's appear animation.
    void UpdateHitCounter();
    void UpdateDamageCounter();
    void UpdateCheckPointCounter();
    void UpdateCoinsCounter();
    void UpdateSpeedMeter(float currentSpeed);
    void ShowParkingLevelTitlePanel();
    void SetAndStartTimer(int minutes, int seconds);
    void SetControls(bool state);

    // Objective and route panels.
    void ShowObjectivePanel(const std::string& objInst, float panelShowDelay);
    void ShowObjectivePanel(const std::string& objInst, const std::string& objstar1,
                            const std::string& objstar2, const std::string& objstar3,
                            float panelShowDelay);
    void ShowObjPanel();
    void ObjectivePanelOkPressed();
    void SetObjLvlTexts();
    void ShowRouteStartedPanel();
    void RouteStartedPanelOkPressed();
    void ShowRouteCompletedPanel();
    void RouteCompletedPanelContinue();

    // End of level.
    void ShowFailPanel_VehicleDamaged() { Fail(FailReason_VehicleDamaged); }
    void ShowFailPanel_RaceLost() { Fail(FailReason_RaceLost); }
    void ShowFailPanel_OutOfFuel() { Fail(FailReason_OutOfFuel); }
    void ShowFailPanel_OutOfTime() { Fail(FailReason_OutOfTime); }
    void ShowFailPanel_HurdleHit() { Fail(FailReason_HurdleHit); }
    void ShowFailPanel_PoliceAlert() { Fail(FailReason_PoliceAlert); }
    void ShowFailPanel_LeftConvoy() { Fail(FailReason_LeftConvoy); }
    void ShowFailPanel_CheckPointMissed() { Fail(FailReason_CheckPointMissed); }
    void ShowFailPanel_OverSpeed() { Fail(FailReason_OverSpeed); }
    void ShowFailPanel();
    void ShowLevelCompletePanel(const std::string& compInst);
    void ShowCompletePanel();

    // Buttons.
    void PausePressed();
    void ResumePressed();
    void RestartScene();
    void Next();
    void Home();
    void Garage();
    void ToggleControl();
    void SetcontrolToRightLeftButtons();
    void SetControlsToSteerignWheel();
    // Closes the complete, fail and pause panels (before every scene change).
    void DisableAllNativeAdSources();
    // The restoring trial reset.
    void ResetFreeDrivePrefs();
    static std::string ToDualDigit(int x);

    // Points the loading screen at `scene` (when given) and starts it, with the exits' shared tail.
    void LoadThroughLoadingScreen(const std::string& scene);

protected:
    void Start() override;
    void OnDisable() override { CancelInvoke(); }

private:
    void Fail(const ObjectRef& reason);
    void ControlsAfterPanel();
    void LeaveTail(bool stopVehicle);
    void SetScheme(int id);
    void SetLoadingScene(const std::string& scene);
    void SetCanvases(bool enabled);
    void SetMainCamera(bool enabled);
};

}  // namespace game
