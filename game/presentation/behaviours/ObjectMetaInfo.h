#pragma once
#include <string>

#include "engine/object/Component.h"

namespace game {

// Descriptive data attached to an object.
class ObjectMetaInfo : public engine::Component {
public:
    std::string Name, DescShort, DescLong;
    int Index = 0;
};

}  // namespace game
