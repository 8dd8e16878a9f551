#pragma once
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;

// A small in-game menu for demonstrations: it pauses the game behind its
// panel and can load a named scene (or the gameplay scene again) through the
// HUD's loading screen.
class DemoMenuControl : public engine::Component {
public:
    engine::Ref<ReferenceManager> ReferenceManagerInstance;  // the scene's registry when unset
    engine::Ref<engine::GameObject> MenuPanel;
    engine::Ref<engine::AudioListener> AudioL;

    void MenuPressed();
    void BackPressed();
    void LoadScene(const std::string& sceneName);
    void RestartScene();

private:
    ReferenceManager* Registry() const;
};

}  // namespace game
