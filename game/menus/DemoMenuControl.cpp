/*
 * Opens and closes a pause panel, and loads scenes by handing a scene name to the HUD's loading
 * screen. MenuPressed and BackPressed are a pair that switch the same three things: audio
 * listener, time scale and panel. RestartScene is LoadScene with the HUD's own gameplay scene
 * name.
 */
#include "game/menus/DemoMenuControl.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/menus/Loading.h"

namespace game {

// A set and living reference wins over the shared instance. The result can still be null, so both
// callers test it.
ReferenceManager* DemoMenuControl::Registry() const {
    if (ReferenceManager* r = ReferenceManagerInstance.Get()) return r;
    return ReferenceManager::Instance();
}

void DemoMenuControl::MenuPressed() {
    if (engine::AudioListener* l = AudioL.Get()) l->SetEnabled(false);
    engine::Time::SetTimeScale(0);
    engine::SetActiveIfAlive(MenuPanel, true);
}

void DemoMenuControl::BackPressed() {
    if (engine::AudioListener* l = AudioL.Get()) l->SetEnabled(true);
    engine::Time::SetTimeScale(1);
    engine::SetActiveIfAlive(MenuPanel, false);
}

void DemoMenuControl::LoadScene(const std::string& sceneName) {
    engine::SetActiveIfAlive(MenuPanel, false);
    ReferenceManager* refs = Registry();
    // A gap anywhere in the chain leaves `loading` null, so the one test below covers registry,
    // HUD and screen; past it, hud is known to be set.
    UIController* hud = refs ? refs->UIController.Get() : nullptr;
    engine::GameObject* loading = hud ? hud->LoadingBG.Get() : nullptr;
    if (!loading) {
        engine::Log::Error("DemoMenuControl: the HUD has no loading screen");
        return;
    }
    // Written before the object is activated, so the name is in place when the screen comes up.
    if (auto* l = loading->GetComponent<Loading>()) l->SceneName = sceneName;
    hud->DisableAllNativeAdSources();
    loading->SetActive(true);
}

void DemoMenuControl::RestartScene() {
    ReferenceManager* refs = Registry();
    UIController* hud = refs ? refs->UIController.Get() : nullptr;
    // Without a HUD there is no scene name to use, so nothing happens.
    if (hud) LoadScene(hud->GamePlay_SceneName);
}

}  // namespace game

using game::DemoMenuControl;

KERBSIDE_COMPONENT(DemoMenuControl, "DemoMenuControl") {
    type.Field("ReferenceManagerInstance", &DemoMenuControl::ReferenceManagerInstance)
        .Field("MenuPanel", &DemoMenuControl::MenuPanel)
        .Field("AudioL", &DemoMenuControl::AudioL)
        .Op("MenuPressed", &DemoMenuControl::MenuPressed)
        .Op("BackPressed", &DemoMenuControl::BackPressed)
        .Op("LoadScene", &DemoMenuControl::LoadScene)
        .Op("RestartScene", &DemoMenuControl::RestartScene);
}
