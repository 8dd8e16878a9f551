#include "game/gameplay/UIController.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/menus/Loading.h"
#include "game/services/ads/AdMob_Tarn.h"
#include "game/state/TrialPrefs.h"

namespace game {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.Get()) g->SetActive(on);
}
}  // namespace

void UIController::ShowFailPanel_OutOfTime() {
    SetActive(FailPanel, true);
    SetActive(OutOfTimeFail, true);
    engine::Log::Info("level failed: out of time");
}

void UIController::DisableAllNativeAdSources() {
    SetActive(CompletePanel, false);
    SetActive(FailPanel, false);
    SetActive(PausePanel, false);
}

void UIController::ResetFreeDrivePrefs() { TrialPrefs::ClearAndRestoreVehicle(); }

void UIController::LoadThroughLoadingScreen(const std::string& scene) {
    engine::GameObject* bg = LoadingBG.Get();
    if (!bg) {
        engine::Log::Error("HUD has no loading screen; cannot load '" + scene + "'");
        return;
    }
    if (auto* loading = bg->GetComponent<Loading>()) loading->SceneName = scene;
    DisableAllNativeAdSources();
    bg->SetActive(true);
}

void UIController::RestartScene() {
    if (auto* refs = ReferenceManager::Instance())
        if (auto* gm = refs->GameManager.Get()) gm->StopVehicle();
    LoadThroughLoadingScreen(GamePlay_SceneName);
    AdMob_Tarn::HideBanner();
}

}  // namespace game

using game::UIController;

KERBSIDE_COMPONENT(UIController, "UIController") {
    type.Field("Home_SceneName", &UIController::Home_SceneName)
        .Field("GamePlay_SceneName", &UIController::GamePlay_SceneName)
        .Field("Next_SceneName", &UIController::Next_SceneName)
        .Field("LoadingBG", &UIController::LoadingBG)
        .Field("OpenCabinetToggleBtn", &UIController::OpenCabinetToggleBtn)
        .Field("CompletePanel", &UIController::CompletePanel)
        .Field("FailPanel", &UIController::FailPanel)
        .Field("PausePanel", &UIController::PausePanel)
        .Field("OutOfTimeFail", &UIController::OutOfTimeFail)
        .Op("ShowFailPanel_OutOfTime", &UIController::ShowFailPanel_OutOfTime)
        .Op("RestartScene", &UIController::RestartScene)
        .Op("DisableAllNativeAdSources", &UIController::DisableAllNativeAdSources)
        .Op("ResetFreeDrivePrefs", &UIController::ResetFreeDrivePrefs);
}
