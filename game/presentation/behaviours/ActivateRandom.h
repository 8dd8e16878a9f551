#pragma once
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"

namespace game {

// Shows one random child; remembers where the children stood so that
// ResetPositions can put them back.
class ActivateRandom : public engine::Component {
public:
    int rand = 0;

    void ResetPositions();

protected:
    void Awake() override;

private:
    std::vector<engine::Vector3> positions_;
    std::vector<engine::Quaternion> rotations_;
    bool remembered_ = false;
};

}  // namespace game
