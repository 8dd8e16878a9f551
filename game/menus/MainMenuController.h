#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class CashController;
class SettingsController;
class VehicleSelectionController;

// The menu scene's canvas of panels: the main panel and its first-play
// overlay, the mode screen, the garage, the level grid, cash, settings,
// achievements, daily rewards, the privacy policy, the exit dialog and the
// loading screen. It writes nothing of the player's choice itself except on
// the first-play shortcut; the mode screen, garage and level grid do.
class MainMenuController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    std::string GamePlaySceneName = "GamePlay";
    ObjectRef MainMenuCamera, GarageCamera;
    ObjectRef MainPanel, MainPanel_PlayBoundBG, VehiclesPanel, ModesPanel, LevelsPanel, CashPanel,
        SettingsPanel, Loading, ExitDialogPanel, AchievenmentsPanel, DailyRewardsPanel,
        DailyRewardsCollectPanel, PrivacyPolicyPanel;
    engine::Ref<game::CashController> CashController;
    engine::Ref<game::SettingsController> SettingsController;
    engine::Ref<engine::AudioSource> ClickAS;
    engine::AudioClip Click_AudioClip;

    // ---- runtime
    engine::Ref<game::VehicleSelectionController> VehicleSelectionController;
    bool OnSecondTime = false;

    // ---- buttons
    void OnStartPlayPressed();
    void SwitchToModeSelection();
    void SwitchToVehicleSelection();
    void SwitchToLevelSelection();
    void ReSetPanels();
    void InitialPlayBoundPlayPressed();
    void FreeCashPressed();
    void OnExitPressed();
    void OnExitPanel_OKPressed();
    void OnExitPanel_CanclePressed();
    // The argument names a link in the game's link settings (config/Links.json).
    void OnRateUsPressed(const std::string& url);
    void OnMoreGamesPressed(const std::string& url);
    void OnAchievenmentsPressed();
    void OnAchievenmentsBackPressed();
    void OnDailyRewardsPressed();
    void OnDailyRewardsBackPressed();
    void OnSettingsPressed();
    void OnSettingsBackPressed();
    void OnPrivacyPolicyPressed();
    void OnPrivacyPolicyAcceptPressed();
    void OnPrivacyPolicyDeclinePressed();
    void OnPrivacyPolicyBackPressed();
    // The policy's full text, through the "PrivacyPolicy" link.
    void OnPrivacyPolicyReadPressed();
    void PlayClickSound();
    void SetLevelsTest_On();
    void SetLevelsTest_Off();

    // ---- shared with the mode screen, garage, level grid and achievements
    void SetAllSubPanels(bool state);
    void SetUpCurrentActivePanelForAnim();
    void ReEnableCashPanel();
    // Shows the garage for the current mode: on the second and later
    // showings in this visit the list is rebuilt at the last confirmed vehicle.
    void ShowGarage();
    void SetGarageOrbitInput(bool takeInput);
    void SetGarageFarClip(float farClip);
    // The loading screen on, into the gameplay scene with the current choice.
    void StartGamePlay();

    static constexpr float kGarageFarClip = 250.0f;
    static constexpr float kGarageHiddenFarClip = 2.0f;
    static constexpr int kFreeCash = 1000;

protected:
    void Start() override;

private:
    void ClosePrivacyPanel(bool showFirstPlay);
};

}  // namespace game
