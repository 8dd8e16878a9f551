#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "packages/movers/AutoMoveAndRotate.h"

namespace engine {
class GameObject;
}

namespace game {

// A bus backing out for a tow: it backs up with its tyres turning for
// BackTime seconds, then the tyres and the backing stop and the tow itself
// (TowMesh_AnimObj) appears.
class TowAnimationControl : public engine::Component {
public:
    engine::Ref<packages::AutoMoveAndRotate> BusBackingScript;
    // The tyres: every auto-rotate component among the children but the tow's,
    // gathered when it starts.
    std::vector<engine::Ref<packages::AutoMoveAndRotate>> AllTires;
    float BackTime = 3;
    engine::Ref<engine::GameObject> TowMesh_AnimObj;

protected:
    void Awake() override;

private:
    engine::Routine BackThenTow();
};

}  // namespace game
