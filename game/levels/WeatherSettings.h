#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

class GameManager;
class ReferenceManager;

// A level's weather, set before its first frame: rain, snow or a clear sky,
// each with its sky. Later flags win (clear over both, snow's sky over rain's).
class WeatherSettings : public engine::Component {
public:
    bool hasRain = false;
    bool hasSnow = false;
    bool clearSky = false;
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::GameManager> GameManager;

protected:
    void Start() override;
};

}  // namespace game
