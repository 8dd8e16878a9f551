/*
 * Steers a figure's limbs and gaze on each inverse-kinematics pass of its animator. FetchAnimator
 * finds the animator among the children and hooks OnAnimatorIK to it; Start then looks up the
 * current vehicle, whose throttle decides between the two gaze targets. Goal objects are read
 * afresh on every pass, so the limbs follow them as they move.
 */
#include "game/passengers/GenericIks.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"

namespace game {

using engine::Animator;
using engine::GameObject;

void GenericIks::FetchAnimator() {
    animator = gameObject()->GetComponentInChildren<Animator>(true);
    // Runs from both Awake and Start; the flag keeps the second call from adding a second
    // listener, which would do the pass twice.
    if (Animator* a = animator.Get(); a && !listening_) {
        listening_ = true;
        a->onAnimatorIK.AddListener([this] { OnAnimatorIK(); }, this);
    }
}

void GenericIks::Awake() {
    FetchAnimator();
}

void GenericIks::Start() {
    FetchAnimator();
    if (isMenu) return;
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
    }
    // The vehicle is read once, so the game manager must have chosen it before this Start runs.
    if (game::GameManager* gm = GameManager.Get()) CurrentBus = gm->CurrentVehicle;
    CurrentBusController = engine::FindInChildren<packages::VehicleController>(CurrentBus);
}

void GenericIks::OnAnimatorIK() {
    Animator* a = animator.Get();
    if (!a || !ikActive || !isActiveAndEnabled()) return;
    if (GameObject* ahead = HEAD_IK.Get()) {
        a->SetLookAtWeight(1.0f);
        const packages::VehicleController* bus = CurrentBusController.Get();
        GameObject* back = HEAD_IKReverse.Get();
        // Throttle decides, not speed: at -0.05 the head still looks ahead, at -0.1 or below it
        // turns back. In the menu, or without a vehicle or a rear target, it stays on HEAD_IK.
        const bool reversing = !isMenu && bus && back && bus->throttleInput <= -0.1f;
        a->SetLookAtPosition((reversing ? back : ahead)->transform().position());
    }
    const std::pair<Animator::IKGoal, const ObjectRef*> goals[] = {
        {Animator::IKGoal::LeftHand, &leftHandIK},
        {Animator::IKGoal::RightHand, &rightHandIK},
        {Animator::IKGoal::LeftFoot, &leftFootIK},
        {Animator::IKGoal::RightFoot, &rightFootIK}};
    for (const auto& [goal, ref] : goals) {
        GameObject* g = ref->Get();
        // A limb without a goal object gets no weight or pose from this pass.
        if (!g) continue;
        a->SetIKPositionWeight(goal, positionWeight);
        a->SetIKRotationWeight(goal, rotationWeight);
        a->SetIKPosition(goal, g->transform().position());
        a->SetIKRotation(goal, g->transform().rotation());
    }
}

}  // namespace game

using game::GenericIks;

KERBSIDE_COMPONENT(GenericIks, "GenericIks") {
    type.Field("isMenu", &GenericIks::isMenu)
        .Field("animator", &GenericIks::animator)
        .Field("ikActive", &GenericIks::ikActive)
        .Field("positionWeight", &GenericIks::positionWeight)
        .Field("rotationWeight", &GenericIks::rotationWeight)
        .Field("leftHandIK", &GenericIks::leftHandIK)
        .Field("rightHandIK", &GenericIks::rightHandIK)
        .Field("leftFootIK", &GenericIks::leftFootIK)
        .Field("rightFootIK", &GenericIks::rightFootIK)
        .Field("HEAD_IK", &GenericIks::HEAD_IK)
        .Field("HEAD_IKReverse", &GenericIks::HEAD_IKReverse);
}
