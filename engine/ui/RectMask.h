#pragma once
#include "engine/object/Component.h"

namespace engine {

// Clips everything below to its own rectangle (its screen bounds), both
// for drawing and for pointer hits.
class RectMask : public Component {};

}  // namespace engine
