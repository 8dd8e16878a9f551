/*
 * Turns queued device events into input state that holds still for a frame. The Queue functions
 * only append to queue_; BeginFrame clears the previous frame's edges, replays the queue in
 * arrival order, rebuilds the touch list and then eases the two smoothed axes. The getters read
 * that state, so events must be queued before BeginFrame to be seen in its frame. Axis and button
 * names are mapped here to keys, sticks and triggers, and an unknown name is logged once.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kStickDeadZone = 0.2f;
// Keyboard axes reach full deflection in about a third of a second and
// return faster, which feels like a touch steering wheel let go.
constexpr float kAxisRise = 3.0f;
constexpr float kAxisFall = 6.0f;

float DeadZone(float v) {
    if (std::fabs(v) < kStickDeadZone) return 0;
    float s = (std::fabs(v) - kStickDeadZone) / (1 - kStickDeadZone);
    return std::copysign(std::min(1.0f, s), v);
}

// Moves current towards target by at most rate * dt and lands on it exactly, so it cannot swing
// around the target. With dt 0.02 a key press climbs 0.06 a frame and reaches 1 on the 17th;
// letting go drops 0.12 a frame and reaches 0 on the 9th.
float Ease(float current, float target, float dt) {
    if (target != 0 && current * target < 0) current = 0;  // reversing snaps through zero
    float rate = std::fabs(target) > std::fabs(current) ? kAxisRise : kAxisFall;
    float step = rate * dt;
    if (std::fabs(target - current) <= step) return target;
    return current + std::copysign(step, target - current);
}

// One named action with two keys, a keyboard one and a gamepad one in the table below; either
// triggers it.
struct ButtonKeys {
    const char* name;
    KeyCode a, b;
};
constexpr ButtonKeys kButtons[] = {
    {"StartEngine", KeyCode::E, KeyCode::GamepadY},
    {"Pause", KeyCode::Escape, KeyCode::GamepadStart},
    {"Handbrake", KeyCode::Space, KeyCode::GamepadA},
    {"Horn", KeyCode::H, KeyCode::GamepadX},
    {"ChangeCamera", KeyCode::C, KeyCode::GamepadBack},
};

const ButtonKeys* FindButton(const std::string& name) {
    for (const auto& b : kButtons)
        if (name == b.name) return &b;
    static std::mutex m;
    // Shared by the whole process, so a wrong name asked for every frame is logged once; the mutex
    // guards the set.
    static std::set<std::string> reported;
    std::lock_guard lock(m);
    if (reported.insert(name).second)
        Log::Error("Input: no button named '" + name +
                   "' (known: StartEngine, Pause, Handbrake, Horn, ChangeCamera)");
    return nullptr;
}

}  // namespace

InputSystem* InputSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->Subsystem<InputSystem>() : nullptr;
}

void InputSystem::QueueKey(KeyCode key, bool down) {
    // BeginFrame indexes the key arrays without checks, so codes outside them have to be stopped
    // here.
    if (key == KeyCode::None || static_cast<size_t>(key) >= kKeys) return;
    queue_.push_back({Queued::Kind::Key, static_cast<int>(key), down, 0, {}});
}

void InputSystem::QueuePointerDown(int id, Vector2 p) {
    queue_.push_back({Queued::Kind::Pointer, 0, true, 0, {PointerEvent::Type::Down, id, p}});
}
void InputSystem::QueuePointerMove(int id, Vector2 p) {
    queue_.push_back({Queued::Kind::Pointer, 0, false, 0, {PointerEvent::Type::Move, id, p}});
}
void InputSystem::QueuePointerUp(int id, Vector2 p) {
    queue_.push_back({Queued::Kind::Pointer, 0, false, 0, {PointerEvent::Type::Up, id, p}});
}
void InputSystem::QueueMouseButton(int button, bool down) {
    // Button 0 is not taken here: the left button arrives as the kMousePointerId pointer, and
    // ApplyPointer sets its state.
    if (button < 1 || button > 2) return;
    queue_.push_back({Queued::Kind::MouseButton, button, down, 0, {}});
}
void InputSystem::QueueMousePosition(Vector2 p) {
    queue_.push_back({Queued::Kind::MousePosition, 0, false, 0, {PointerEvent::Type::Move, 0, p}});
}
void InputSystem::QueueGamepadAxis(GamepadAxis axis, float value) {
    // Stored raw; the stick dead zone is applied on reading, in Raw.
    queue_.push_back({Queued::Kind::Axis, static_cast<int>(axis), false, value, {}});
}
void InputSystem::QueueGamepadConnected(bool connected) {
    queue_.push_back({Queued::Kind::Pad, 0, connected, 0, {}});
}
void InputSystem::QueueReleaseAll() {
    // Queued like the rest, so it releases what was pressed before it, while a press queued
    // afterwards still takes effect.
    queue_.push_back({Queued::Kind::ReleaseAll, 0, false, 0, {}});
}

// Gives a device id the lowest number not in use and keeps it until ReleaseFingerNumber. With 0
// and 2 taken, the loop finds 0 used, then 1 free, and returns 1. Numbers are therefore reused and
// identify a finger only while it is registered.
int InputSystem::FingerNumber(int64_t device) {
    auto it = fingerNumbers_.find(device);
    if (it != fingerNumbers_.end()) return it->second;
    int n = 0;
    for (bool used = true; used; ++n) {
        used = false;
        for (auto& [d, k] : fingerNumbers_)
            if (k == n) used = true;
        if (!used) break;
    }
    fingerNumbers_[device] = n;
    return n;
}

void InputSystem::ReleaseFingerNumber(int64_t device) {
    fingerNumbers_.erase(device);
}

void InputSystem::ApplyPointer(const PointerEvent& e) {
    auto it = pointers_.find(e.pointerId);
    switch (e.type) {
        case PointerEvent::Type::Down: {
            if (it != pointers_.end() && !it->second.ended && !it->second.canceled) {
                // A second press without a release: end the first one cleanly.
                frameEvents_.push_back({PointerEvent::Type::Up, e.pointerId, it->second.position});
            }
            PointerState& s = pointers_[e.pointerId];
            // Resetting also clears ended and canceled, so a press right after a release in the
            // same frame starts fresh. touches_ then shows one Began, while frameEvents_ keeps the
            // whole sequence.
            s = {};
            s.position = s.framePosition = e.position;
            s.began = true;
            frameEvents_.push_back(e);
            if (e.pointerId == kMousePointerId) {
                mouseHeld_[0] = mouseDown_[0] = true;
                mouse_ = e.position;
            }
            break;
        }
        case PointerEvent::Type::Move:
            // The cursor is followed even when nothing is pressed; the rest of this case needs a
            // live press.
            if (e.pointerId == kMousePointerId) mouse_ = e.position;
            if (it == pointers_.end() || it->second.ended || it->second.canceled) break;
            // A move to the same position makes no event, so a resting finger stays Stationary.
            if (!(it->second.position == e.position)) {
                it->second.position = e.position;
                it->second.moved = true;
                frameEvents_.push_back(e);
            }
            break;
        case PointerEvent::Type::Up:
        case PointerEvent::Type::Cancel:
            if (e.pointerId == kMousePointerId) {
                mouse_ = e.position;
                if (mouseHeld_[0]) mouseUp_[0] = true;
                mouseHeld_[0] = false;
            }
            if (it == pointers_.end() || it->second.ended || it->second.canceled) break;
            // The entry is only marked, not erased, so touches_ can report Ended or Canceled for
            // one frame before the next BeginFrame removes it.
            it->second.position = e.position;
            (e.type == PointerEvent::Type::Up ? it->second.ended : it->second.canceled) = true;
            frameEvents_.push_back(e);
            break;
    }
}

// Lets go of all held keys, buttons and pointers and sets the release edges, so code waiting for a
// key or button to come up still sees it. Pointers end as canceled, not as a finished press. The
// smoothed axes are left alone and ease back to rest over the following frames.
void InputSystem::ReleaseEverything() {
    for (size_t k = 0; k < kKeys; ++k)
        if (held_[k]) {
            held_[k] = false;
            up_[k] = true;
        }
    for (size_t b = 0; b < 3; ++b)
        if (mouseHeld_[b]) {
            mouseHeld_[b] = false;
            mouseUp_[b] = true;
        }
    for (auto& [id, s] : pointers_)
        if (!s.ended && !s.canceled) {
            s.canceled = true;
            frameEvents_.push_back({PointerEvent::Type::Cancel, id, s.position});
        }
    pad_.fill(0);
}

// The order matters: old edges and finished pointers go first, then the queue is applied, then
// touches and smoothed axes are derived from the result. Clearing after the queue would wipe out
// this frame's presses.
void InputSystem::BeginFrame(float dt) {
    ++framesBegun_;
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    frameEvents_.clear();
    // Pointers that ended last frame are gone now.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->second.ended || it->second.canceled) {
            it = pointers_.erase(it);
        } else {
            // The starting point for this frame's deltaPosition, taken before any queued move
            // changes position.
            it->second.framePosition = it->second.position;
            it->second.began = it->second.moved = false;
            ++it;
        }
    }

    std::vector<Queued> queue;
    // The swap empties queue_ and leaves its events in a local list, so anything queued from here
    // on waits for the next frame.
    queue.swap(queue_);
    for (const Queued& q : queue) {
        switch (q.kind) {
            case Queued::Kind::Key: {
                auto k = static_cast<size_t>(q.code);
                // Edges are judged against the state so far. A repeated down on a held key sets
                // nothing, while a press and release within one frame set both down_ and up_ and
                // leave held_ false.
                if (q.down && !held_[k]) down_[k] = true;
                if (!q.down && held_[k]) up_[k] = true;
                held_[k] = q.down;
                break;
            }
            case Queued::Kind::Pointer:
                ApplyPointer(q.pointer);
                break;
            case Queued::Kind::MouseButton: {
                auto b = static_cast<size_t>(q.code);
                if (q.down && !mouseHeld_[b]) mouseDown_[b] = true;
                if (!q.down && mouseHeld_[b]) mouseUp_[b] = true;
                mouseHeld_[b] = q.down;
                break;
            }
            case Queued::Kind::MousePosition:
                mouse_ = q.pointer.position;
                if (auto it = pointers_.find(kMousePointerId); it != pointers_.end())
                    ApplyPointer({PointerEvent::Type::Move, kMousePointerId, q.pointer.position});
                break;
            case Queued::Kind::Axis:
                pad_[static_cast<size_t>(q.code)] = q.value;
                break;
            case Queued::Kind::Pad:
                padConnected_ = q.down;
                // Without this, a stick deflected at the moment of disconnecting would go on
                // steering.
                if (!q.down) pad_.fill(0);
                break;
            case Queued::Kind::ReleaseAll:
                ReleaseEverything();
                break;
        }
    }

    touches_.clear();
    for (auto& [id, s] : pointers_) {
        if (id == kMousePointerId && !mouseAsTouch_) continue;
        Touch t;
        t.fingerId = id;
        t.position = s.position;
        t.deltaPosition = s.position - s.framePosition;
        // The first match wins: a touch that began and ended within one frame reports Ended, and
        // one that began and then moved reports Began, with the movement in deltaPosition.
        t.phase = s.canceled ? TouchPhase::Canceled
                  : s.ended  ? TouchPhase::Ended
                  : s.began  ? TouchPhase::Began
                  : s.moved  ? TouchPhase::Moved
                             : TouchPhase::Stationary;
        touches_.push_back(t);
    }
    // Fingers in number order, the mouse (-1) first.
    std::sort(touches_.begin(), touches_.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });

    // Must follow the queue, because the raw axes read the held keys and pad_; done earlier, the
    // smoothed values would lag a frame.
    smoothH_ = Ease(smoothH_, GetAxisRaw("Horizontal"), dt);
    smoothV_ = Ease(smoothV_, GetAxisRaw("Vertical"), dt);
}

// Gamepad buttons count because they are key codes; sticks, triggers and finger touches do not.
bool InputSystem::AnyKey() const {
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}

bool InputSystem::AnyKeyDown() const {
    return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

float InputSystem::Raw(const std::string& name, bool* known) const {
    auto key = [&](KeyCode k) { return GetKey(k) ? 1.0f : 0.0f; };
    *known = true;
    if (name == "Horizontal") {
        // Opposite keys cancel and the sum is clamped afterwards: D with RightArrow adds up to 2
        // and reads as 1, while D with A reads as 0.
        float keys = key(KeyCode::D) + key(KeyCode::RightArrow) + key(KeyCode::GamepadDPadRight) -
                     key(KeyCode::A) - key(KeyCode::LeftArrow) - key(KeyCode::GamepadDPadLeft);
        return std::clamp(keys + DeadZone(pad_[static_cast<size_t>(GamepadAxis::LeftX)]), -1.0f,
                          1.0f);
    }
    if (name == "Vertical") {
        float keys = key(KeyCode::W) + key(KeyCode::UpArrow) + key(KeyCode::GamepadDPadUp) -
                     key(KeyCode::S) - key(KeyCode::DownArrow) - key(KeyCode::GamepadDPadDown);
        // The triggers bypass the dead zone. W held with the left trigger fully pressed gives 1 -
        // 1 = 0.
        float triggers = pad_[static_cast<size_t>(GamepadAxis::RightTrigger)] -
                         pad_[static_cast<size_t>(GamepadAxis::LeftTrigger)];
        return std::clamp(keys + DeadZone(pad_[static_cast<size_t>(GamepadAxis::LeftY)]) + triggers,
                          -1.0f, 1.0f);
    }
    *known = false;
    return 0;
}

float InputSystem::GetAxisRaw(const std::string& name) const {
    bool known = false;
    float v = Raw(name, &known);
    if (!known) {
        static std::mutex m;
        static std::set<std::string> reported;
        std::lock_guard lock(m);
        if (reported.insert(name).second)
            Log::Error("Input: no axis named '" + name + "' (known: Horizontal, Vertical)");
    }
    return v;
}

float InputSystem::GetAxis(const std::string& name) const {
    if (name == "Horizontal") return smoothH_;
    if (name == "Vertical") return smoothV_;
    // Other names have no smoothed value; the raw lookup logs them once and returns 0.
    return GetAxisRaw(name);
}

bool InputSystem::GetButton(const std::string& name) const {
    const ButtonKeys* b = FindButton(name);
    return b && (GetKey(b->a) || GetKey(b->b));
}
bool InputSystem::GetButtonDown(const std::string& name) const {
    const ButtonKeys* b = FindButton(name);
    // Each key counts on its own, whether or not the other is already held; GetButtonUp treats
    // releases the same way.
    return b && (GetKeyDown(b->a) || GetKeyDown(b->b));
}
bool InputSystem::GetButtonUp(const std::string& name) const {
    const ButtonKeys* b = FindButton(name);
    return b && (GetKeyUp(b->a) || GetKeyUp(b->b));
}

bool InputSystem::GetMouseButton(int b) const {
    // The range test comes before the array access, so an unknown button number reads as not
    // pressed.
    return b >= 0 && b < 3 && mouseHeld_[b];
}
bool InputSystem::GetMouseButtonDown(int b) const {
    return b >= 0 && b < 3 && mouseDown_[b];
}
bool InputSystem::GetMouseButtonUp(int b) const {
    return b >= 0 && b < 3 && mouseUp_[b];
}

}  // namespace engine
