#pragma once
#include "engine/event/Event.h"
#include "engine/object/Component.h"

namespace game {

// When the player leaves: fire the event, then switch itself off for good.
class ReEnableTrigger : public engine::Component {
public:
    engine::Event OnTriggerExitCustom;

protected:
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
