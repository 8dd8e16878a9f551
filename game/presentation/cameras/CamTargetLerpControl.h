#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/presentation/TargetBlend.h"

namespace engine {
class GameObject;
}

namespace game {

// Glides the camera to a new target (the garage's vehicle spots).
class CamTargetLerpControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    bool AdoptRotation = true;
    float timeToLerp = 1.0f;

    void TriggerLerpTo(engine::GameObject* NewTarget);
    bool AllowLerp() const { return blend_.AllowLerp; }

protected:
    void Start() override;
    void Update() override;

private:
    TargetBlend blend_;
};

}  // namespace game
