/*
 * Plays a controller's states on a hierarchy of transforms. Evaluate drives one frame: it advances
 * the clocks of the current state and of the one being faded into, lets CheckTransitions pick a
 * follower, then writes the pose, the root motion and the look-at in that order. Bind turns clip
 * tracks into slots, one per path and property, which hold the rest pose and the pose a fade
 * starts from. Starting is lazy: EnsureStarted binds and enters the default state when first
 * needed, and a current_ below 0 marks an animator that has yet to start.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

namespace {
// Keeps a goal cast from an arbitrary integer inside the four-element goals_ array: 7 becomes 3,
// -2 becomes 0.
int GoalIndex(Animator::IKGoal g) {
    return std::clamp(static_cast<int>(g), 0, 3);
}
}  // namespace

// Handles are equal when they share the same data, so setting the controller already in use leaves
// playback alone. slots_ is not cleared here, because the next Bind needs the old rest poses to
// carry over or restore.
void Animator::SetController(AnimatorController controller) {
    if (controller == controller_) return;
    controller_ = std::move(controller);
    bound_ = false;
    current_ = -1;
    next_ = -1;
    parameters_.clear();
}

bool Animator::SetControllerByName(const std::string& name) {
    try {
        SetController(AnimatorController::Load(name));
        return true;
    } catch (const std::exception& e) {
        Log::Error("Animator on '" + gameObject()->Path() + "': " + e.what());
        return false;
    }
}

int Animator::SlotIndex(const std::string& path, Prop prop) const {
    for (size_t k = 0; k < slots_.size(); ++k)
        if (slots_[k].path == path && slots_[k].prop == prop) return static_cast<int>(k);
    return -1;
}

void Animator::RestoreSlot(Slot& s) {
    GameObject* o = s.target.Get();
    if (!o) return;
    switch (s.prop) {
        case Prop::Position:
            o->transform().SetLocalPosition(s.restVector);
            break;
        case Prop::Rotation:
            o->transform().SetLocalRotation(s.restRotation);
            break;
        case Prop::Scale:
            o->transform().SetLocalScale(s.restVector);
            break;
    }
}

// Builds slots_ and stateTracks_ for the controller now set. The old slots are moved aside first,
// so that each one is either carried over with its rest pose or restored at the end.
void Animator::Bind() {
    std::vector<Slot> old = std::move(slots_);
    slots_.clear();
    stateTracks_.clear();
    headSlot_ = -1;
    bound_ = true;

    auto addSlot = [&](const std::string& path, Prop prop) {
        int found = SlotIndex(path, prop);
        if (found >= 0) return found;
        Slot s;
        s.path = path;
        s.prop = prop;
        GameObject* target = path.empty() ? gameObject() : transform().Find(path);
        s.target = target;
        // The target is compared as well as the path, since the path may by now lead to a
        // different object, whose rest pose has to be read afresh.
        auto same = std::find_if(old.begin(), old.end(), [&](const Slot& o) {
            return o.path == path && o.prop == prop && o.target.Get() == target;
        });
        if (same != old.end()) {
            // Keep the rest pose from before any controller touched it.
            s.restVector = same->restVector;
            s.restRotation = same->restRotation;
            // An emptied target makes RestoreSlot skip this entry, so the loop at the end touches
            // only properties the new controller did not take over.
            same->target.Reset();
        } else if (target) {
            const Transform& t = target->transform();
            s.restVector = prop == Prop::Scale ? t.localScale() : t.localPosition();
            s.restRotation = t.localRotation();
        }
        slots_.push_back(s);
        return static_cast<int>(slots_.size()) - 1;
    };

    if (const auto* data = controller_.data()) {
        for (const auto& state : data->states) {
            std::vector<std::pair<int, int>> tracks;
            for (size_t k = 0; k < state.clip->tracks.size(); ++k) {
                const auto& tr = state.clip->tracks[k];
                Prop prop = tr.property == AnimationClip::Property::Position   ? Prop::Position
                            : tr.property == AnimationClip::Property::Rotation ? Prop::Rotation
                                                                               : Prop::Scale;
                tracks.emplace_back(static_cast<int>(k), addSlot(tr.path, prop));
            }
            stateTracks_.push_back(std::move(tracks));
        }
    }
    // The head gets a slot even when no clip keys it. ApplyPose then resets its rotation each
    // frame, so the look-at turn starts from the posed rotation instead of piling up on last
    // frame's result. headPath is read only here, so a new value counts from the next Bind.
    if (!headPath.empty() && transform().Find(headPath))
        headSlot_ = addSlot(headPath, Prop::Rotation);
    // What only the previous controller animated goes back to rest.
    for (Slot& s : old) RestoreSlot(s);
}

void Animator::ResetParameters() {
    parameters_.clear();
    if (const auto* data = controller_.data()) parameters_ = data->parameters;
}

// current_ is below 0 after a controller swap and after OnDisable, but only the swap clears
// bound_. Enabling again therefore resets parameters and state while the slots keep their original
// rest poses.
void Animator::EnsureStarted() {
    if (!controller_) return;
    if (!bound_) Bind();
    if (current_ < 0) {
        ResetParameters();
        EnterState(controller_.data()->defaultState, 0);
    }
}

void Animator::EnterState(int state, float normalizedTime) {
    current_ = state;
    currentTime_ = static_cast<double>(normalizedTime) *
                   controller_.data()->states[static_cast<size_t>(state)].clip->length;
    next_ = -1;
    fadeElapsed_ = 0;
    fadeDuration_ = 0;
}

void Animator::BeginFade(int state, float seconds, float normalizedTime) {
    if (next_ >= 0) {
        // A fade over a fade: the state we were heading for is the one left now.
        current_ = next_;
        currentTime_ = nextTime_;
    }
    // The pose is read from the transforms, not sampled from the old clip, so a fade that
    // interrupts another starts from the half-blended pose without a jump.
    for (Slot& s : slots_) {
        GameObject* o = s.target.Get();
        if (!o) continue;
        const Transform& t = o->transform();
        s.fromVector = s.prop == Prop::Scale ? t.localScale() : t.localPosition();
        s.fromRotation = t.localRotation();
    }
    next_ = state;
    nextTime_ = static_cast<double>(normalizedTime) *
                controller_.data()->states[static_cast<size_t>(state)].clip->length;
    fadeDuration_ = seconds;
    fadeElapsed_ = 0;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    EnsureStarted();
    int idx = controller_.FindState(state);
    if (idx < 0) {
        Log::Warning("Animator on '" + gameObject()->Path() + "': no state named '" + state +
                     "' in controller '" + controller_.name() + "'");
        return;
    }
    const bool keep = normalizedTime == kKeepTime;
    // The state is already being faded into: the fade is cut short and its clock is taken over, so
    // the clip does not restart.
    if (keep && idx == next_) {
        current_ = next_;
        currentTime_ = nextTime_;
        next_ = -1;
        return;
    }
    if (keep && idx == current_ && next_ < 0) return;
    EnterState(idx, keep ? 0.0f : std::max(0.0f, normalizedTime));
}

void Animator::CrossFade(const std::string& state, float seconds, float normalizedTime) {
    // A fade needs a positive length because ApplyPose divides by fadeDuration_; anything else
    // becomes an immediate switch.
    if (seconds <= 0) {
        Play(state, normalizedTime);
        return;
    }
    EnsureStarted();
    int idx = controller_.FindState(state);
    if (idx < 0) {
        Log::Warning("Animator on '" + gameObject()->Path() + "': no state named '" + state +
                     "' in controller '" + controller_.name() + "'");
        return;
    }
    const bool keep = normalizedTime == kKeepTime;
    if (keep && (idx == next_ || (idx == current_ && next_ < 0))) return;
    BeginFade(idx, seconds, keep ? 0.0f : std::max(0.0f, normalizedTime));
}

void Animator::SetBool(const std::string& parameter, bool value) {
    // Starting first matters: EnsureStarted would otherwise copy the default parameters over this
    // value on the next update.
    EnsureStarted();
    for (auto& [name, v] : parameters_)
        if (name == parameter) {
            v = value;
            return;
        }
    Log::Warning("Animator on '" + gameObject()->Path() + "': no parameter named '" + parameter +
                 "' in controller '" + controller_.name() + "'");
}

bool Animator::GetBool(const std::string& parameter) const {
    for (const auto& [name, v] : parameters_)
        if (name == parameter) return v;
    if (const auto* data = controller_.data())
        for (const auto& [name, v] : data->parameters)
            if (name == parameter) return v;
    return false;
}

bool Animator::HasState(const std::string& state) const {
    return controller_.FindState(state) >= 0;
}

std::string Animator::currentStateName() const {
    if (!controller_ || current_ < 0) return "";
    return controller_.data()->states[static_cast<size_t>(current_)].name;
}

std::string Animator::nextStateName() const {
    if (!controller_ || next_ < 0) return "";
    return controller_.data()->states[static_cast<size_t>(next_)].name;
}

float Animator::normalizedTime() const {
    if (!controller_ || current_ < 0) return 0;
    float len = controller_.data()->states[static_cast<size_t>(current_)].clip->length;
    return static_cast<float>(currentTime_ / len);
}

bool Animator::IsPlaying(const std::string& state) const {
    return currentStateName() == state || nextStateName() == state;
}

void Animator::SetIKPosition(IKGoal goal, const Vector3& position) {
    goals_[static_cast<size_t>(GoalIndex(goal))].position = position;
}
void Animator::SetIKRotation(IKGoal goal, const Quaternion& rotation) {
    goals_[static_cast<size_t>(GoalIndex(goal))].rotation = rotation;
}
void Animator::SetIKPositionWeight(IKGoal goal, float weight) {
    goals_[static_cast<size_t>(GoalIndex(goal))].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(IKGoal goal, float weight) {
    goals_[static_cast<size_t>(GoalIndex(goal))].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
const Animator::IKGoalState& Animator::ikGoal(IKGoal goal) const {
    return goals_[static_cast<size_t>(GoalIndex(goal))];
}
void Animator::SetLookAtWeight(float weight) {
    lookAtWeight_ = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::CheckTransitions() {
    // Transitions wait until a running fade is over. After that the list order decides: the first
    // one whose conditions and exit time hold is taken, and the rest are not looked at.
    if (next_ >= 0) return;
    const auto& data = *controller_.data();
    for (const auto& tr : data.transitions) {
        if (tr.from >= 0 && tr.from != current_) continue;
        // Without this a transition from any state would keep restarting its own target for as
        // long as its conditions hold.
        if (tr.from < 0 && tr.to == current_) continue;
        bool ok = true;
        for (const auto& c : tr.conditions)
            if (GetBool(c.parameter) != c.value) ok = false;
        // normalizedTime keeps counting past 1, so with an exitTime of 1.5 and a 2 second clip
        // this passes once currentTime_ reaches 3 seconds.
        if (ok && tr.exitTime >= 0 && normalizedTime() < tr.exitTime) ok = false;
        if (!ok) continue;
        if (tr.duration > 0)
            BeginFade(tr.to, tr.duration, 0);
        else
            EnterState(tr.to, 0);
        return;
    }
}

void Animator::ApplyPose() {
    const auto& states = controller_.data()->states;
    // During a fade only the target state is sampled; the state being left is represented by the
    // from values that BeginFade captured.
    const int state = next_ >= 0 ? next_ : current_;
    const double time = next_ >= 0 ? nextTime_ : currentTime_;
    const AnimationClip& clip = *states[static_cast<size_t>(state)].clip;
    const float t = clip.ClipTime(time);

    std::vector<Vector3> vec(slots_.size());
    std::vector<Quaternion> rot(slots_.size());
    for (size_t k = 0; k < slots_.size(); ++k) {
        vec[k] = slots_[k].restVector;
        rot[k] = slots_[k].restRotation;
    }
    for (auto [track, slot] : stateTracks_[static_cast<size_t>(state)]) {
        Vector3 v = AnimationClip::Sample(clip.tracks[static_cast<size_t>(track)].keys, t);
        if (slots_[static_cast<size_t>(slot)].prop == Prop::Rotation)
            rot[static_cast<size_t>(slot)] = Quaternion::Euler(v);
        else
            vec[static_cast<size_t>(slot)] = v;
    }
    // A fade of 0.2 seconds that is 0.05 seconds in gives 0.25, a quarter of the way from the
    // captured pose. Outside a fade the weight is 1 and the from values are ignored.
    const float w = next_ >= 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    for (size_t k = 0; k < slots_.size(); ++k) {
        Slot& s = slots_[k];
        GameObject* o = s.target.Get();
        if (!o) continue;
        Transform& tr = o->transform();
        switch (s.prop) {
            case Prop::Position:
                tr.SetLocalPosition(w < 1 ? Vector3::Lerp(s.fromVector, vec[k], w) : vec[k]);
                break;
            case Prop::Scale:
                tr.SetLocalScale(w < 1 ? Vector3::Lerp(s.fromVector, vec[k], w) : vec[k]);
                break;
            case Prop::Rotation:
                tr.SetLocalRotation(w < 1 ? Quaternion::Slerp(s.fromRotation, rot[k], w) : rot[k]);
                break;
        }
    }
}

void Animator::ApplyRootMotion(int state, double before, double after) {
    const AnimationClip& clip = *controller_.data()->states[static_cast<size_t>(state)].clip;
    if (!clip.hasRootMotion() || after == before) return;
    Vector3 d = clip.RootPositionAfter(after) - clip.RootPositionAfter(before);
    float yaw = clip.RootYawAfter(after) - clip.RootYawAfter(before);
    Transform& t = transform();
    // The clip's displacement is turned by the rotation held before this step's yaw is added, so
    // the position has to be set first.
    t.SetPosition(t.position() + t.rotation() * d);
    if (yaw != 0) t.SetRotation(Quaternion::AngleAxis(yaw, Vector3::Up()) * t.rotation());
}

void Animator::RunIKPass() {
    for (auto& g : goals_) {
        g.positionWeight = 0;
        g.rotationWeight = 0;
    }
    lookAtWeight_ = 0;
    onAnimatorIK.Invoke();
    if (lookAtWeight_ <= 0 || headSlot_ < 0) return;
    GameObject* head = slots_[static_cast<size_t>(headSlot_)].target.Get();
    if (!head) return;
    Vector3 dir = lookAtPosition_ - head->transform().position();
    // The length is squared, so this is a distance of 0.0001: a point practically at the head
    // gives no usable direction.
    if (dir.SqrMagnitude() < 1e-8f) return;
    Quaternion want = Quaternion::LookRotation(dir);
    head->transform().SetRotation(
        Quaternion::Slerp(head->transform().rotation(), want, lookAtWeight_));
}

void Animator::Evaluate(float seconds) {
    if (!controller_) return;
    EnsureStarted();
    const auto& states = controller_.data()->states;
    // A negative product is held at 0. The same step feeds fadeElapsed_, so at speed 2 a 0.2
    // second fade lasts 0.1 seconds, while a state's own speed affects its clip time only.
    const double step = std::max(0.0f, seconds * speed);

    // Noted before anything advances, because the fade may finish and CheckTransitions may switch
    // states below, while root motion must cover the state that played during this step.
    const int rootState = next_ >= 0 ? next_ : current_;
    const double rootBefore = next_ >= 0 ? nextTime_ : currentTime_;
    currentTime_ += step * states[static_cast<size_t>(current_)].speed;
    double rootAfter = currentTime_;
    if (next_ >= 0) {
        nextTime_ += step * states[static_cast<size_t>(next_)].speed;
        rootAfter = nextTime_;
        fadeElapsed_ += static_cast<float>(step);
        // The finished fade hands its clock over, so the clip continues instead of restarting.
        // CheckTransitions runs after this and may start the next transition in the same update.
        if (fadeElapsed_ >= fadeDuration_) {
            current_ = next_;
            currentTime_ = nextTime_;
            next_ = -1;
        }
    }
    CheckTransitions();
    ApplyPose();
    if (applyRootMotion) ApplyRootMotion(rootState, rootBefore, rootAfter);
    RunIKPass();
}

void Animator::Update() {
    Evaluate(updateMode == UpdateMode::Normal ? Time::deltaTime() : Time::unscaledDeltaTime());
}

void Animator::OnDisable() {
    // Enabled again, it starts over from the default state.
    current_ = -1;
    next_ = -1;
}

}  // namespace engine

using engine::Animator;

KERBSIDE_COMPONENT(Animator, "Animator") {
    type.Property(
            "controller", &Animator::controller,
            static_cast<void (Animator::*)(engine::AnimatorController)>(&Animator::SetController))
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("headPath", &Animator::headPath)
        .Op("Play", &Animator::PlayState)
        .ExecutionOrder(10000);
}
