#pragma once
#include "engine/event/Event.h"
#include "engine/object/Component.h"

namespace game {

// Fires OnEnableEvent at start and on every enabling (so twice on the first
// activation), OnDisableEvent on every disabling.
class OnEnableDisableEventCaller : public engine::Component {
public:
    engine::Event OnEnableEvent;
    engine::Event OnDisableEvent;

protected:
    void Start() override { OnEnableEvent.Invoke(); }
    void OnEnable() override { OnEnableEvent.Invoke(); }
    void OnDisable() override { OnDisableEvent.Invoke(); }
};

}  // namespace game
