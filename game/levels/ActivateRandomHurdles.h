#pragma once
#include "engine/object/Component.h"

namespace game {

// Its children are alternative hurdle groups; one of them, drawn when the
// level is made, is the level's.
class ActivateRandomHurdles : public engine::Component {
public:
    int rand = 0;  // the chosen child

protected:
    void Awake() override;
};

}  // namespace game
