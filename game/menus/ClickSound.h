#pragma once
#include "engine/event/Event.h"
#include "engine/object/Component.h"

namespace game {

// Plays the click sound whenever the button on its object is pressed, by
// tap, mouse, keyboard or pad. Put on the menu's button templates, so a
// scene never binds the sound button by button.
class ClickSound : public engine::Component {
protected:
    void Awake() override;

private:
    engine::Connection connection_;
};

}  // namespace game
