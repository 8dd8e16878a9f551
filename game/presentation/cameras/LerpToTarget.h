#pragma once
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/presentation/TargetBlend.h"

namespace engine {
class GameObject;
}

namespace game {

// A blend towards a target with start, complete and cancel events.
class LerpToTarget : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    bool OnStart = false;
    bool AdoptRotation = true;
    float initialWait = 0;
    float timeToLerp = 1.0f;
    engine::Event OnLerpStart, OnLerpComplete, OnLerpCancel;

    // Does nothing without a target.
    void TriggerLerp();
    void TriggerLerpTo(engine::GameObject* NewTarget);
    void StopLerp();
    bool AllowLerp() const { return blend_.AllowLerp; }

protected:
    void Start() override;
    void Update() override;

private:
    TargetBlend blend_;
};

}  // namespace game
