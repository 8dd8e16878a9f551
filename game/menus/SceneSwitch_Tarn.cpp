/*
 * Waits out a delay and then for the saved keys before loading the next scene; calling Switch
 * directly skips both waits.
 */
#include "game/menus/SceneSwitch_Tarn.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "game/state/PlayersPrefs.h"

namespace game {

void SceneSwitch_Tarn::Start() {
    StartRoutine(SwitchWhenReady());
}

engine::Routine SceneSwitch_Tarn::SwitchWhenReady() {
    // A minimum, not an addition: with the default 0.7, saves ready after 2 seconds give a switch
    // at about 2, not 2.7.
    co_await engine::Wait(time);
    // The menu reads the saved keys as it starts.
    if (!PlayersPrefs::Ready()) co_await engine::WaitUntil([] { return PlayersPrefs::Ready(); });
    Switch();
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
