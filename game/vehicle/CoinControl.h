#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A coin the player's vehicle collects. Its visible model is made from a
// template when the coin is made; once taken (Career mode) it comes back
// after ReAppear_Time, but never while the vehicle is on it or right in
// front of it.
class CoinControl : public engine::Component {
public:
    float ReAppear_Time = 10;
    float SphereCastRadius = 2;
    int Layer_mask = -1;  // layers searched for the player's vehicle
    engine::Ref<engine::GameObject> NewCoinPrefab;

    void Trigger_ReAppear();
    void ReAppear();
    bool CheckForPlayer() const;

protected:
    void Awake() override;
};

}  // namespace game
