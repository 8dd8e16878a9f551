#include "game/menus/SceneSwitch_Tarn.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"

namespace game {

void SceneSwitch_Tarn::Start() {
    Invoke("Switch", static_cast<float>(time));
}

void SceneSwitch_Tarn::Switch() {
    engine::SceneManager::LoadScene(scene);
}

}  // namespace game

using game::SceneSwitch_Tarn;

KERBSIDE_COMPONENT(SceneSwitch_Tarn, "SceneSwitch_Tarn") {
    type.Field("time", &SceneSwitch_Tarn::time)
        .Field("scene", &SceneSwitch_Tarn::scene)
        .Op("Switch", &SceneSwitch_Tarn::Switch);
}
