#pragma once
#include "engine/object/Component.h"
#include "game/levels/LevelSettings.h"

namespace game {

class StopController;

// The settings of a Career, bonus or Delivery level (template data) and the
// small pieces of the level sequence that work on them alone: the stop
// poses, the path reset one second after the start, and the restart of the
// pick-up path when the intro ends.
class LevelGenericSettings : public engine::Component, public LevelSettings {
public:
    // Moves the stop controller's pick-up and drop stops to this level's poses.
    void SetPickDropPositions(StopController* sc);
    // SetExtPathsFal after `wait` seconds.
    void InvokeSetExtraPathsFalse(float wait);
    // Drop path off; pick-up path off, petrol-station markers on, pick-up
    // path on again: the pick-up path restarts from its beginning.
    void SetExtPathsFal();
    // Restarts the pick-up path if it is showing; a hidden one stays hidden.
    void OnStartAnimComplete();

protected:
    void Start() override;
};

}  // namespace game
