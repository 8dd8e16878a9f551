/*
 * Records the children's poses on the first Awake, then shows one child drawn at random.
 * ResetPositions later writes those poses back by child order, so reordering the children would
 * swap their places.
 */
#include "game/presentation/behaviours/ActivateRandom.h"

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/presentation/behaviours/ChildSwitch.h"

namespace game {

void ActivateRandom::Awake() {
    engine::Transform& t = transform();
    if (!remembered_) {
        remembered_ = true;
        for (engine::GameObject* c : t.children()) {
            positions_.push_back(c->transform().position());
            rotations_.push_back(c->transform().rotation());
        }
    }
    rand = engine::Engine::Current().random().Range(0, t.childCount());
    ChildSwitch::ActivateOnly(*gameObject(), rand);
}

void ActivateRandom::ResetPositions() {
    const auto& children = transform().children();
    // Stops at the shorter list: children added after the poses were recorded stay where they are.
    for (size_t k = 0; k < children.size() && k < positions_.size(); ++k)
        children[k]->transform().SetPositionAndRotation(positions_[k], rotations_[k]);
}

}  // namespace game

using game::ActivateRandom;

KERBSIDE_COMPONENT(ActivateRandom, "ActivateRandom") {
    type.Op("ResetPositions", &ActivateRandom::ResetPositions);
}
