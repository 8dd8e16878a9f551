#pragma once
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

// The same for a list of components, plus a method that does it at once.
class SetBehavioursState : public engine::Component {
public:
    float initialWait = 0;
    bool SetToState = true;
    std::string Description;
    std::vector<engine::Ref<engine::Component>> Behaviours;

    void Apply() { SetBehavioursMethod(SetToState); }
    void SetBehavioursMethod(bool state);

protected:
    void Start() override { Invoke("Apply", initialWait); }
};

}  // namespace game
