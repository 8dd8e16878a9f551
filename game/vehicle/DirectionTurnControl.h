#pragma once
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A road-side turn-arrow marker: one of eight arrows is shown, and the
// marker's object is named after it ("DirectionTurn-UpLeft") so a level's
// markers read well in the scene. Each arrow's first child is its sprite.
// Any arrow may be missing; the operations skip it.
class DirectionTurnControl : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef Up, Down, Right, Left, UpRight, UpLeft, DownRight, DownLeft;
    bool isExpanded = false;  // a scene tool's fold state

    void SetArrowTo_Up() { ShowOnly(Up, "Up"); }
    void SetArrowTo_Down() { ShowOnly(Down, "Down"); }
    void SetArrowTo_Right() { ShowOnly(Right, "Right"); }
    void SetArrowTo_Left() { ShowOnly(Left, "Left"); }
    void SetArrowTo_UpRight() { ShowOnly(UpRight, "UpRight"); }
    void SetArrowTo_UpLeft() { ShowOnly(UpLeft, "UpLeft"); }
    void SetArrowTo_DownRight() { ShowOnly(DownRight, "DownRight"); }
    void SetArrowTo_DownLeft() { ShowOnly(DownLeft, "DownLeft"); }

    // Shows / hides the sprite child of every present arrow.
    void ActivateArrowSprite() { SetSprites(true); }
    void DeactivateArrowSprite() { SetSprites(false); }
    // Destroys at once every present arrow that is switched off, leaving the chosen one.
    void DestroyAllInActive();

private:
    template <class F>
    void ForEachArrow(F&& f);
    void ShowOnly(const ObjectRef& arrow, const std::string& direction);
    void SetSprites(bool active);
};

}  // namespace game
