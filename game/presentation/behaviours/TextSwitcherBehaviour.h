#pragma once
#include <string>

#include "engine/render/Color.h"

namespace game {

// Data of a text clip of the cut-scene timeline.
struct TextSwitcherBehaviour {
    engine::Color color = engine::Color::White();
    int fontSize = 14;
    std::string text;
};

}  // namespace game
