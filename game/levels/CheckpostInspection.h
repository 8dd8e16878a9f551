#pragma once
#include <string>

#include "engine/object/Component.h"

namespace game {

// Turns on the inspection at one of the scene's check-post barriers for the
// level that carries it, as furniture/InspectionBarrier does on a copy of
// its own: the barrier stops the player once for the inspection (which
// counts as a check point), its marker and the check-point-ahead sign show.
// `Barrier` is the scene path of the barrier object.
class CheckpostInspection : public engine::Component {
public:
    std::string Barrier;

protected:
    void Awake() override;
};

}  // namespace game
