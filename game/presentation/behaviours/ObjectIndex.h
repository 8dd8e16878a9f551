#pragma once
#include "engine/object/Component.h"

namespace game {

// Names a child for ActivateRandomExcluding.
class ObjectIndex : public engine::Component {
public:
    int Index = 0;
};

}  // namespace game
