#pragma once
#include "engine/object/Component.h"

namespace game {

// The splash card: after `time` seconds it loads the scene at build index
// `scene` (1, the menu, which follows the splash in the build order).
class SceneSwitch_Tarn : public engine::Component {
public:
    int time = 3;
    int scene = 1;

    void Switch();

protected:
    void Start() override;
};

}  // namespace game
