#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

class VehicleComponents;

// Spins the wheels of a set of vehicle models (their auto-rotators) while
// it is on; StopTireRot (a scene binding) stops them.
class AiTireRotControl : public engine::Component {
public:
    std::vector<engine::Ref<VehicleComponents>> BusModels;

    void StopTireRot();

protected:
    void OnEnable() override;

private:
    void Set(bool on);
};

}  // namespace game
