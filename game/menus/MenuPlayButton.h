#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// The menu's play button until the full menu exists: a press hides the main
// panel and shows the loading screen, which takes the player into the
// gameplay scene with the current choice of mode, level and vehicle. As the
// menu's only controller it also starts the menu track when the menu opens.
class MenuPlayButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> MainPanel;

    void OnPlayPressed();

protected:
    void Start() override;
};

}  // namespace game
