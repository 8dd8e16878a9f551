#pragma once
#include "engine/object/Component.h"

namespace game {

// An editor-time marker with no behaviour; kept so scene data naming it loads.
class TestCompression : public engine::Component {};

}  // namespace game
