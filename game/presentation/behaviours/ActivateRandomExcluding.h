#pragma once
#include "engine/object/Component.h"

namespace game {

// Shows one random child other than the one whose ObjectIndex is the chosen
// vehicle (so a level never shows the player's own bus parked by the road).
class ActivateRandomExcluding : public engine::Component {
public:
    int rand = 0;

    void ActivateAnExcludingRandomObject();

protected:
    void Awake() override;

private:
    int IndexToExclude = 0;
};

}  // namespace game
