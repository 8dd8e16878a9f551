#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/presentation/TargetBlend.h"

namespace engine {
class GameObject;
}

namespace game {

// Glides to `target` over timeToLerp seconds, initialWait seconds after it starts.
class MovetoTargetGeneric : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    bool AdoptRotation = false;
    float initialWait = 0;
    float timeToLerp = 1.0f;

    void StartLerp();
    bool AllowLerp() const { return blend_.AllowLerp; }

protected:
    void Start() override;
    void Update() override;

private:
    TargetBlend blend_;
};

}  // namespace game
