#pragma once
#include <string>

#include "engine/object/Component.h"

namespace engine {

// A line of interface text. The window build draws it; headless runs keep it.
class Text : public Component {
public:
    std::string text;
    int fontSize = 24;
};

}  // namespace engine
