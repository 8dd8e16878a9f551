#pragma once
#include "engine/object/Component.h"

namespace game {

// Lets a button or an animation event start the scene's fade.
class FadeCaller : public engine::Component {
public:
    void TriggerFadeInOut();
};

}  // namespace game
