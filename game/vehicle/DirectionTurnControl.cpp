/*
 * Switches a marker's eight arrow objects as a set. The public operations lead to ShowOnly,
 * SetSprites or the clean-up, and all of these reach the arrows through ForEachArrow.
 * DestroyAllInActive judges by each arrow's own active switch, so an arrow has to be chosen first,
 * by ShowOnly or in the scene.
 */
#include "game/vehicle/DirectionTurnControl.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

template <class F>
void DirectionTurnControl::ForEachArrow(F&& f) {
    // A direction left out of this list would be missed by hiding, sprite switching and clean-up
    // alike.
    for (ObjectRef* arrow : {&Up, &Down, &Right, &Left, &UpRight, &UpLeft, &DownRight, &DownLeft})
        if (engine::GameObject* g = arrow->Get()) f(*g);
}

void DirectionTurnControl::ShowOnly(const ObjectRef& arrow, const std::string& direction) {
    // The chosen arrow goes off with the rest and then on again, so the order matters: reversed,
    // nothing would stay visible. If that arrow is missing, all stay off and the object is still
    // renamed.
    ForEachArrow([](engine::GameObject& g) { g.SetActive(false); });
    engine::SetActiveIfAlive(arrow, true);
    gameObject()->name = "DirectionTurn-" + direction;
}

void DirectionTurnControl::SetSprites(bool active) {
    // Arrows that are off are treated too, so one shown later has its sprite in the same state.
    ForEachArrow([active](engine::GameObject& g) {
        const auto& children = g.transform().children();
        if (!children.empty()) children.front()->SetActive(active);
    });
}

void DirectionTurnControl::DestroyAllInActive() {
    // Gathered first and destroyed after the walk, so no arrow disappears while ForEachArrow is
    // still running.
    std::vector<engine::GameObject*> doomed;
    ForEachArrow([&doomed](engine::GameObject& g) {
        if (!g.activeSelf()) doomed.push_back(&g);
    });
    engine::World& world = gameObject()->world();
    for (engine::GameObject* g : doomed) world.DestroyNow(*g);
}

}  // namespace game

using game::DirectionTurnControl;

KERBSIDE_COMPONENT(DirectionTurnControl, "DirectionTurnControl") {
    type.Field("Up", &DirectionTurnControl::Up)
        .Field("Down", &DirectionTurnControl::Down)
        .Field("Right", &DirectionTurnControl::Right)
        .Field("Left", &DirectionTurnControl::Left)
        .Field("UpRight", &DirectionTurnControl::UpRight)
        .Field("UpLeft", &DirectionTurnControl::UpLeft)
        .Field("DownRight", &DirectionTurnControl::DownRight)
        .Field("DownLeft", &DirectionTurnControl::DownLeft)
        .Field("isExpanded", &DirectionTurnControl::isExpanded)
        .Op("SetArrowTo_Up", &DirectionTurnControl::SetArrowTo_Up)
        .Op("SetArrowTo_Down", &DirectionTurnControl::SetArrowTo_Down)
        .Op("SetArrowTo_Right", &DirectionTurnControl::SetArrowTo_Right)
        .Op("SetArrowTo_Left", &DirectionTurnControl::SetArrowTo_Left)
        .Op("SetArrowTo_UpRight", &DirectionTurnControl::SetArrowTo_UpRight)
        .Op("SetArrowTo_UpLeft", &DirectionTurnControl::SetArrowTo_UpLeft)
        .Op("SetArrowTo_DownRight", &DirectionTurnControl::SetArrowTo_DownRight)
        .Op("SetArrowTo_DownLeft", &DirectionTurnControl::SetArrowTo_DownLeft)
        .Op("ActivateArrowSprite", &DirectionTurnControl::ActivateArrowSprite)
        .Op("DeactivateArrowSprite", &DirectionTurnControl::DeactivateArrowSprite)
        .Op("DestroyAllInActive", &DirectionTurnControl::DestroyAllInActive);
}
