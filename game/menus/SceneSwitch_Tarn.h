#pragma once
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

namespace game {

// The splash card: shown for at least `time` seconds, and on until saved
// progress is ready; then it loads the scene at build index `scene` (1, the
// menu, which follows the splash in the build order).
class SceneSwitch_Tarn : public engine::Component {
public:
    float time = 0.7f;
    int scene = 1;

    void Switch();

protected:
    void Start() override;

private:
    engine::Routine SwitchWhenReady();
};

}  // namespace game
