#pragma once
#include <string>

#include "engine/object/Component.h"

namespace game {

// Sets its label's text and replays the label's appear animation.
class TextChanger : public engine::Component {
public:
    void ChangeTextTo(const std::string& inst);
};

}  // namespace game
