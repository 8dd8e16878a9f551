#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Puts a different randomly chosen hurdle variant at each of the level's
// hurdle positions before the first frame, in place of the placeholder each
// position holds. A level needs at least as many variants as positions.
class HurdleActivator : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> AllHurdles;  // variant templates
    std::vector<engine::Ref<engine::GameObject>> HurdlePositions;
    std::vector<int> uniqueRandomList;
    int totalToActivate = 0;
    int totalHurdleVarients = 0;
    int MyNumber = 0;

protected:
    void Start() override;
};

}  // namespace game
