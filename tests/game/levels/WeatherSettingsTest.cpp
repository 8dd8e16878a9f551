#include "game/levels/WeatherSettings.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sky.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

class WeatherSettingsTest : public testing_support::GameFixture {
protected:
    engine::MaterialRef SkyOf(GameObject* o) { return o->GetComponent<engine::Sky>()->material; }
};

// Each case in the gameplay scene, where the orchestrator has just switched
// the snow on; the level's weather acts before the first frame.
TEST_F(WeatherSettingsTest, LaterFlagsWinAndClearSkyOverridesBoth) {
    struct Case {
        bool rain, snow, clear;
        bool rainOn, snowOn;
        GameObject* (*sky)(const game::GameManager&);
    };
    using GM = game::GameManager;
    auto rainSky = [](const GM& gm) { return gm.Rain_SkyBox.Get(); };
    auto snowSky = [](const GM& gm) { return gm.Snow_SkyBox.Get(); };
    auto clearSky = [](const GM& gm) { return gm.Clear_SkyBox.Get(); };
    const Case cases[] = {
        {false, false, false, false, true, +clearSky},  // nothing set: the scene's snow stays
        {true, false, false, true, true, +rainSky},
        {false, true, false, false, true, +snowSky},
        {true, true, false, true, true, +snowSky},  // snow's sky over rain's
        {false, false, true, false, false, +clearSky},
        {true, true, true, false, false, +clearSky},  // all three: clear
    };
    for (const Case& c : cases) {
        LoadGamePlay(1);  // a level with no weather of its own
        GameObject* level = GameObject::Create("Weather");
        auto* w = level->AddComponent<game::WeatherSettings>();
        w->hasRain = c.rain;
        w->hasSnow = c.snow;
        w->clearSky = c.clear;
        Frames(1);
        GM* gm = game::ReferenceManager::CurrentGameManager();
        std::string which =
            std::string(c.rain ? "rain " : "") + (c.snow ? "snow " : "") + (c.clear ? "clear" : "");
        EXPECT_EQ(gm->RainPrefab->activeSelf(), c.rainOn) << which;
        EXPECT_EQ(gm->SnowPrefab->activeSelf(), c.snowOn) << which;
        EXPECT_EQ(engine::RenderSettings::skybox(), SkyOf(c.sky(*gm))) << which;
        EXPECT_EQ(w->GameManager.Get(), gm);
    }
}

}  // namespace
