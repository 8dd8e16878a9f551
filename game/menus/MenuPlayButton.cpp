/*
 * Starts the menu music when the component starts and, on a press, swaps the main panel for the
 * loading screen.
 */
#include "game/menus/MenuPlayButton.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/menus/BGMusicController.h"

namespace game {

void MenuPlayButton::Start() {
    if (BGMusicController* music = BGMusicController::Instance()) music->ChangeMusicClip_Menu();
}

void MenuPlayButton::OnPlayPressed() {
    // Looked up before anything is hidden, so the early return leaves both objects as they were.
    engine::GameObject* loading = Loading.Get();
    if (!loading) {
        // Hiding the panel without a way out would leave the player stuck.
        engine::Log::Debug("MenuPlayButton: no loading screen set");
        return;
    }
    // The panel is optional: without one the loading screen still comes up.
    if (engine::GameObject* panel = MainPanel.Get()) panel->SetActive(false);
    loading->SetActive(true);
}

}  // namespace game

using game::MenuPlayButton;

KERBSIDE_COMPONENT(MenuPlayButton, "MenuPlayButton") {
    type.Field("Loading", &MenuPlayButton::Loading)
        .Field("MainPanel", &MenuPlayButton::MainPanel)
        .Op("OnPlayPressed", &MenuPlayButton::OnPlayPressed);
}
