#pragma once
#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/ui/Text.h"

namespace game {

// The loading screen: activating its object loads `SceneName` in the
// background behind a progress bar that eases towards the real progress. As
// soon as the scene is read the bar shows "100 %" for one frame and the scene
// comes in; the bar is never waited for.
class Loading : public engine::Component {
public:
    std::string SceneName;
    engine::Ref<engine::Text> percetageTxt;
    float fillRate = 1.0f;
    float speedFactor = 2.0f;

    bool AllowLerp = false;
    float nLerp = 0;
    // Fill amount of the bar (0..1).
    float fill = 0;

    const std::shared_ptr<engine::AsyncOperation>& operation() const { return op_; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine LoadRoutine();
    std::shared_ptr<engine::AsyncOperation> op_;
};

}  // namespace game
