#pragma once
#include "engine/object/Component.h"

namespace game {

// Shows one random child when made.
class ActivateRandomGeneric : public engine::Component {
protected:
    void Awake() override;

private:
    int rand_ = 0;
};

}  // namespace game
