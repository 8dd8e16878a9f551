#pragma once
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A trigger volume the player's vehicle sets off once: its collider turns
// off, the screen fades, and the event fires (at once or after a delay)
// until ReEnableTrigger arms it again.
class TriggerControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> TriggerMesh;
    bool Delay = false;
    float Delay_time = 0;
    engine::Event OnTriggerWithPlayer;

    void ReEnableTrigger();
    void FireEvent() { OnTriggerWithPlayer.Invoke(); }

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    // The simple variant does everything but the fade.
    virtual bool Fades() const { return true; }
};

}  // namespace game
