#pragma once
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

// initialWait seconds after it starts, switches one component on or off.
class SetBehaviourState : public engine::Component {
public:
    float initialWait = 0;
    bool SetToState = true;
    std::string Description;
    engine::Ref<engine::Component> Behaviour;

    void Apply();

protected:
    void Start() override { Invoke("Apply", initialWait); }
};

}  // namespace game
