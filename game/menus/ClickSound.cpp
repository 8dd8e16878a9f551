#include "game/menus/ClickSound.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/menus/BGMusicController.h"

namespace game {

void ClickSound::Awake() {
    // Held by this component: the sound goes with it.
    if (auto* button = GetComponent<engine::Button>())
        connection_ = button->onClick.Connect([] {
            if (BGMusicController* music = BGMusicController::Instance()) music->PlayClickSound();
        });
}

}  // namespace game

using game::ClickSound;

KERBSIDE_COMPONENT(ClickSound, "ClickSound") {}
