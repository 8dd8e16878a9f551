#pragma once
#include "engine/object/Component.h"

namespace game {

// Shows the HUD's check-point-ahead marker while the player is inside.
class TriggerEnterGeneric : public engine::Component {
protected:
    void OnTriggerEnter(engine::Collider& other) override { Show(other, true); }
    void OnTriggerExit(engine::Collider& other) override { Show(other, false); }

private:
    void Show(engine::Collider& other, bool on);
};

}  // namespace game
