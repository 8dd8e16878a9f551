#pragma once
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/CharacterController.h"

namespace engine {
class GameObject;
}

namespace game {

// A pedestrian walking a loop of waypoints on the pavement, idling for a
// while at each one.
class AIMovement : public engine::Component {
public:
    bool Loop = true;
    bool doPause = true;
    float PauseDuration = 0;
    float pauseTime = 0;
    std::vector<engine::Ref<engine::GameObject>> waypoints;
    // Units per second.
    float speed = 50.0f;
    int currentWaypoint = 0;
    engine::Ref<engine::GameObject> currentTarget;
    engine::Vector3 moveDirection;
    engine::Ref<engine::GameObject> AIObject;
    engine::Ref<engine::CharacterController> thisCharcterController;
    // Animator state names: one idle is picked at random for each pause.
    std::vector<std::string> IdleAnimations;
    std::string WalkAnimation = "Walk";
    engine::Ref<engine::Animator> thisAnimator;
    int rand = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    void Play(const std::string& state);
};

}  // namespace game
