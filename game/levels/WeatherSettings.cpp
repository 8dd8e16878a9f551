/*
 * Applies a level's weather flags once, at start, by switching the game manager's precipitation
 * and sky objects. The flags are handled in a fixed order and are not exclusive, so a later one
 * overrides the sky of an earlier one.
 */
#include "game/levels/WeatherSettings.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"

namespace game {

namespace {
// The scene's sky is the sky object switched on last: the other two go off first.
void SetSkyBox(const GameManager& gm, const engine::Ref<engine::GameObject>& sky) {
    // The wanted sky is passed over, so one that is already on is not switched off and on again.
    for (const auto* s : {&gm.Rain_SkyBox, &gm.Snow_SkyBox, &gm.Clear_SkyBox})
        if (s->Get() != sky.Get()) engine::SetActiveIfAlive(*s, false);
    engine::SetActiveIfAlive(sky, true);
}
}  // namespace

// Rain and snow together leave both effects on under the snow sky; adding clearSky turns both off
// again. With no flag set the scene keeps what it had.
void WeatherSettings::Start() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    GameManager = ReferenceManager::CurrentGameManager();
    game::GameManager* gm = GameManager.Get();
    if (!gm) return;
    if (hasRain) {
        engine::SetActiveIfAlive(gm->RainPrefab, true);
        SetSkyBox(*gm, gm->Rain_SkyBox);
    }
    if (hasSnow) {
        engine::SetActiveIfAlive(gm->SnowPrefab, true);
        SetSkyBox(*gm, gm->Snow_SkyBox);
    }
    if (clearSky) {
        engine::SetActiveIfAlive(gm->RainPrefab, false);
        engine::SetActiveIfAlive(gm->SnowPrefab, false);
        SetSkyBox(*gm, gm->Clear_SkyBox);
    }
}

}  // namespace game

using game::WeatherSettings;

KERBSIDE_COMPONENT(WeatherSettings, "WeatherSettings") {
    type.Field("hasRain", &WeatherSettings::hasRain)
        .Field("hasSnow", &WeatherSettings::hasSnow)
        .Field("clearSky", &WeatherSettings::clearSky);
}
