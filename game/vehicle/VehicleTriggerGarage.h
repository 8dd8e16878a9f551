#pragma once
#include "engine/object/Component.h"

namespace game {

// The vehicle shown in the garage drives about at random until it touches a
// stop marker; shown again, it drives off afresh.
class VehicleTriggerGarage : public engine::Component {
public:
    bool once = false;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDisable() override;
};

}  // namespace game
