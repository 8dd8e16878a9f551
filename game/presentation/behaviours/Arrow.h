#pragma once
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A plain pair of a marker sprite and what it points at.
struct Arrow {
    engine::Ref<engine::GameObject> sprite;
    engine::Ref<engine::GameObject> tar;
    Arrow(engine::GameObject* s, engine::GameObject* t) : sprite(s), tar(t) {}
};

}  // namespace game
