#pragma once
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

namespace game {

// Fires its event Delay seconds after it starts, fading the screen a quarter
// second before when doFade is set.
class TriggerDelay : public engine::Component {
public:
    float Delay = 1.0f;
    bool doFade = false;
    engine::Event TriggerFunction;

protected:
    void Start() override;

private:
    engine::Routine FadeAt(float seconds);
    engine::Routine FireAt(float seconds);
};

}  // namespace game
