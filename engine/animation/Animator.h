#pragma once
#include <array>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {

class GameObject;

// Runs an AnimatorController on its object: the current state's clip moves
// the transforms its tracks name (paths from this object), cross-fades blend
// from the pose at the moment of the call into the new state, bool
// parameters drive the controller's transitions, and with applyRootMotion
// the state's root motion moves this object itself.
//
// Animators advance in the Update pass after every other component (they
// have the highest execution order), so a state set in an Update shows the
// same frame; routines and LateUpdate see the animated pose. Properties the
// controller animates are put back to their pose from before the animator
// first touched them whenever the playing state does not key them.
//
// Each update ends with the inverse-kinematics pass: goal weights drop to
// 0, onAnimatorIK listeners set this frame's goals and look-at, and the
// look-at turns the head object (headPath) towards its point. Hand and foot
// goals are kept for the renderer (ikGoal); nothing here bends limbs.
class Animator : public Component {
public:
    enum class UpdateMode { Normal = 0, UnscaledTime = 1 };
    enum class IKGoal { LeftHand = 0, RightHand = 1, LeftFoot = 2, RightFoot = 3 };
    struct IKGoalState {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    // "Keep playing if it is already the state" (the default of Play/CrossFade).
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    float speed = 1.0f;
    UpdateMode updateMode = UpdateMode::Normal;
    bool applyRootMotion = false;
    std::string headPath = "Hips/Spine/Head";
    // Called during the IK pass of every update (GenericIks-style goal setters).
    Event onAnimatorIK;

    const AnimatorController& controller() const { return controller_; }
    // Swapping starts the new controller from its default state with its
    // default parameters; properties only the old one animated go back to
    // their rest pose.
    void SetController(AnimatorController controller);
    // By name through the animation library; false (and an error in the
    // log) when it does not load.
    bool SetControllerByName(const std::string& name);

    // Switches to `state` at once. With the default time a state that is
    // already playing goes on; any other time (0 to 1 of its clip) restarts it.
    void Play(const std::string& state, float normalizedTime = kKeepTime);
    // Play with the default time, for event bindings in scene data ("Play").
    void PlayState(std::string state) { Play(state); }
    // Blends into `state` over `seconds` from the current pose.
    void CrossFade(const std::string& state, float seconds, float normalizedTime = kKeepTime);
    void SetBool(const std::string& parameter, bool value);
    bool GetBool(const std::string& parameter) const;
    bool HasState(const std::string& state) const;

    // The state playing (during a cross-fade: the one being left).
    std::string currentStateName() const;
    // The state being faded into, or "".
    std::string nextStateName() const;
    bool IsInTransition() const { return next_ >= 0; }
    // Time in the current state in clip lengths (1.5 = one and a half plays).
    float normalizedTime() const;
    bool IsPlaying(const std::string& state) const;

    void SetIKPosition(IKGoal goal, const Vector3& position);
    void SetIKRotation(IKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(IKGoal goal, float weight);
    void SetIKRotationWeight(IKGoal goal, float weight);
    const IKGoalState& ikGoal(IKGoal goal) const;
    void SetLookAtPosition(const Vector3& position) { lookAtPosition_ = position; }
    void SetLookAtWeight(float weight);
    Vector3 lookAtPosition() const { return lookAtPosition_; }
    float lookAtWeight() const { return lookAtWeight_; }

    // Advances by `seconds` now (the Update pass calls it with the frame time).
    void Evaluate(float seconds);

protected:
    void Update() override;
    void OnDisable() override;

private:
    enum class Prop { Position, Rotation, Scale };
    struct Slot {
        Ref<GameObject> target;
        std::string path;
        Prop prop = Prop::Rotation;
        Vector3 restVector;
        Quaternion restRotation;
        Vector3 fromVector;  // pose when the current cross-fade began
        Quaternion fromRotation;
    };

    void Bind();
    void EnsureStarted();
    int SlotIndex(const std::string& path, Prop prop) const;
    void EnterState(int state, float normalizedTime);
    void BeginFade(int state, float seconds, float normalizedTime);
    void CheckTransitions();
    void ApplyPose();
    void ApplyRootMotion(int state, double before, double after);
    void RunIKPass();
    void ResetParameters();
    void RestoreSlot(Slot& s);

    AnimatorController controller_;
    std::vector<Slot> slots_;
    // Per state: (track index, slot index) pairs.
    std::vector<std::vector<std::pair<int, int>>> stateTracks_;
    std::vector<std::pair<std::string, bool>> parameters_;
    int current_ = -1;
    double currentTime_ = 0;
    int next_ = -1;
    double nextTime_ = 0;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    int headSlot_ = -1;
    bool bound_ = false;
    std::array<IKGoalState, 4> goals_{};
    Vector3 lookAtPosition_;
    float lookAtWeight_ = 0;
};

}  // namespace engine
