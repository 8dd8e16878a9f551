#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// The in-game HUD. This holds what the orchestrator needs of it: the panels
// it closes, the loading screen it hands scene changes to, the out-of-time
// fail and the restart. Counters, controls and the other exits come with the
// full HUD.
class UIController : public engine::Component {
public:
    std::string Home_SceneName = "Menu";
    std::string GamePlay_SceneName = "GamePlay";
    std::string Next_SceneName = "Menu";

    engine::Ref<engine::GameObject> LoadingBG;
    engine::Ref<engine::GameObject> OpenCabinetToggleBtn;
    engine::Ref<engine::GameObject> CompletePanel;
    engine::Ref<engine::GameObject> FailPanel;
    engine::Ref<engine::GameObject> PausePanel;
    engine::Ref<engine::GameObject> OutOfTimeFail;  // the fail panel's reason object

    // Shows the fail panel with the out-of-time reason.
    void ShowFailPanel_OutOfTime();
    // Reloads the gameplay scene through the loading screen.
    void RestartScene();
    // Closes the complete, fail and pause panels (before every scene change).
    void DisableAllNativeAdSources();
    // The restoring trial reset.
    void ResetFreeDrivePrefs();
    // Points the loading screen at `scene` and starts it.
    void LoadThroughLoadingScreen(const std::string& scene);
};

}  // namespace game
