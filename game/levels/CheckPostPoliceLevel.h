#pragma once
#include <vector>

#include "engine/object/Ref.h"
#include "game/levels/CareerLevelScript.h"

namespace engine {
class GameObject;
}

namespace game {

class AnimCamContoller;

// A Career level watched by the police at a check post: hitting the post's
// hurdles counts against the row's hit allowance (`totalHitsAllowed`), and the
// hit that reaches it ends the level on the police alert (the vehicle's
// contact handler turns the fail cut-scene to the policeman); the post's
// guards leave when that cut-scene starts.
class CheckPostPoliceLevel : public CareerLevelScript {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // ---- set in the template
    std::vector<ObjectRef> CheckPostGuards;
    // ---- taken at creation
    engine::Ref<game::AnimCamContoller> LevelFailAnimCamContoller;

    ~CheckPostPoliceLevel() override = 0;

    // Every guard on or off, in order.
    void SetAllCheckPostGuards(bool state);

protected:
    // The row's hit counter is the police's allowance (shown from the start
    // or from the first hit on).
    using CareerLevelScript::CareerLevelScript;

    void OnCreated() override;
    // When the fail cut-scene starts (the script's own operation).
    virtual void OnFailAnimStart() = 0;
};

}  // namespace game
