#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

// After Delay seconds from its start: switch one object off, then another on.
class ActivateDelay : public engine::Component {
public:
    float Delay = 0;
    engine::Ref<engine::GameObject> Obj_to_De_Activate;
    engine::Ref<engine::GameObject> Obj_to_Activate;

protected:
    void Start() override;

private:
    engine::Routine Run();
};

}  // namespace game
