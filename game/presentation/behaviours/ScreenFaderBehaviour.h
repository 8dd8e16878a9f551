#pragma once
#include "engine/render/Color.h"

namespace game {

// Data of a full-screen fade clip of the cut-scene timeline.
struct ScreenFaderBehaviour {
    engine::Color color = engine::Color::Black();
};

}  // namespace game
