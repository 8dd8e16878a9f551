#pragma once
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "packages/vehicle/VehicleController.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;

// Pins a humanoid figure's hands and feet on the vehicle to goal objects and
// turns its head to look ahead, or back over the shoulder while reversing.
class GenericIks : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // In the menu there is no vehicle: the head just looks at HEAD_IK.
    bool isMenu = false;
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    ObjectRef CurrentBus;
    engine::Ref<packages::VehicleController> CurrentBusController;
    engine::Ref<engine::Animator> animator;
    bool ikActive = true;
    float positionWeight = 1.0f;
    float rotationWeight = 1.0f;
    ObjectRef leftHandIK, rightHandIK, leftFootIK, rightFootIK, HEAD_IK, HEAD_IKReverse;

    // The animator's inverse-kinematics pass.
    void OnAnimatorIK();

protected:
    void Awake() override;
    void Start() override;

private:
    void FetchAnimator();
    bool listening_ = false;
};

}  // namespace game
