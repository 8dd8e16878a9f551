/*
 * Declares a component whose one operation resets its object's local scale.
 */
#pragma once
#include "engine/object/Component.h"

namespace game {

class ScaleSetter : public engine::Component {
public:
    void SetScaleToOne();
};

}  // namespace game
