#pragma once
#include "engine/object/Component.h"

namespace game {

// A level's waiting passengers. Levels whose passengers appear only after
// the intro call ActivateLevelPassengers when it ends; the stop controller
// then shows every passenger it holds.
class LevelPassengerActivator : public engine::Component {
public:
    void ActivateLevelPassengers();
};

}  // namespace game
