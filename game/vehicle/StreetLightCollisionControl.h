#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A street lamp that the player's vehicle knocks down when it hits it at
// thresholdVelocity (m/s) or faster: the base stays, the pole gets a body and
// an impulse along the vehicle's heading (HitForce per m/s, at most
// MaxHitForce), sparks fly at the lamp and at the base for SparkLifeTime
// seconds, and the pole goes after KhambaLife seconds. A softer hit leaves it
// standing, to be broken by a harder one.
class StreetLightCollisionControl : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    std::string PlayerTag = "Player";
    float thresholdVelocity = 3;
    float KhambaMass = 80;
    int KhambaLife = 8;
    float HitForce = 60, MaxHitForce = 900;
    float SparkLifeTime = 1.85f;
    ObjectRef SparkPrefab, SparkPos;
    ObjectRef PoleBottom;  // the base, left standing
    ObjectRef BottomSparkPrefab, BottomSparkPos;
    ObjectRef SparkVfx, BottomSparkVFX;
    bool once = false;
    float currentHitVelocity = 0, currentHitForce = 0;

    void HideSparks();
    void DestroyKhamba();

protected:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
