#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

class WheelsRotation;

// Starts and stops a set of wheel spinners together (scene bindings), and
// starts them whenever it is switched on when `startOnEnable`.
class TireRotController : public engine::Component {
public:
    bool startOnEnable = false;
    std::vector<engine::Ref<WheelsRotation>> AllWheels;

    void StartTireRot();
    void StopTireRot();

protected:
    void OnEnable() override;

private:
    void Set(bool on);
};

}  // namespace game
