#pragma once
#include "game/presentation/behaviours/TriggerControl.h"

namespace game {

// TriggerControl without the fade.
class SimpleTriggerControl : public TriggerControl {
protected:
    bool Fades() const override { return false; }
};

}  // namespace game
