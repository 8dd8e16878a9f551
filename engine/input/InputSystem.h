#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/EngineSubsystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/Touch.h"

namespace engine {

class Engine;

// The input state of one engine. The platform layer (or a test) queues what
// happened since the last frame; BeginFrame applies it at the start of the
// next frame, so every component sees the same state for a whole frame and
// key-down/up edges last exactly one frame. Holds no SDL types: the headless
// build feeds it the same way the window does.
class InputSystem : public EngineSubsystem {
public:
    explicit InputSystem(Engine&) {}

    static InputSystem* Current();  // of the running engine, or nullptr

    // ---- feeding (applied at the next BeginFrame, in order)
    void QueueKey(KeyCode key, bool down);
    void QueuePointerDown(int pointerId, Vector2 position);
    void QueuePointerMove(int pointerId, Vector2 position);
    void QueuePointerUp(int pointerId, Vector2 position);
    // Mouse buttons 1 (right) and 2 (middle); button 0 is pointer -1.
    void QueueMouseButton(int button, bool down);
    // Where the mouse is, pressed or not.
    void QueueMousePosition(Vector2 position);
    void QueueGamepadAxis(GamepadAxis axis, float value);
    void QueueGamepadConnected(bool connected);
    // Focus lost: every key and button goes up, every pointer is cancelled.
    void QueueReleaseAll();
    // Gives a finger a small number (lowest free); the same device id keeps its number.
    int FingerNumber(int64_t deviceFingerId);
    void ReleaseFingerNumber(int64_t deviceFingerId);

    // Applies what was queued; called once at the start of every frame.
    void BeginFrame(float unscaledDeltaTime);

    // ---- reading
    bool GetKey(KeyCode key) const { return Bit(held_, key); }
    bool GetKeyDown(KeyCode key) const { return Bit(down_, key); }
    bool GetKeyUp(KeyCode key) const { return Bit(up_, key); }
    bool AnyKey() const;
    bool AnyKeyDown() const;
    // "Horizontal" (steer: A/D, arrows, left stick, d-pad) and "Vertical"
    // (throttle: W/S, arrows, left stick, right minus left trigger), -1..1.
    // GetAxis eases towards the raw value; unknown names read 0 with one log line.
    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;
    // Named buttons: "StartEngine" (E, pad Y), "Pause" (Escape, pad Start),
    // "Handbrake" (Space, pad A), "Horn" (H, pad X), "ChangeCamera" (C, pad Back).
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mouse_; }
    float GamepadAxisValue(GamepadAxis axis) const { return pad_[static_cast<size_t>(axis)]; }
    bool gamepadConnected() const { return padConnected_; }

    // Fingers on the screen this frame; with mouseAsTouch the held left mouse
    // button counts as one more touch (finger id -1).
    const std::vector<Touch>& touches() const { return touches_; }
    bool mouseAsTouch() const { return mouseAsTouch_; }
    void SetMouseAsTouch(bool value) { mouseAsTouch_ = value; }
    // This frame's pointer presses, moves and releases, in order (the UI routes them).
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    uint64_t framesBegun() const { return framesBegun_; }

private:
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    using KeyBits = std::array<bool, kKeys>;
    static bool Bit(const KeyBits& b, KeyCode k) {
        auto i = static_cast<size_t>(k);
        return i < kKeys && b[i];
    }
    struct Queued {
        enum class Kind { Key, Pointer, MouseButton, MousePosition, Axis, Pad, ReleaseAll };
        Kind kind;
        int code = 0;  // key, button or axis
        bool down = false;
        float value = 0;
        PointerEvent pointer;
    };
    struct PointerState {
        Vector2 position;
        Vector2 framePosition;  // at the start of the frame
        bool began = false, ended = false, canceled = false, moved = false;
    };
    void ApplyPointer(const PointerEvent& e);
    void ReleaseEverything();
    float Raw(const std::string& name, bool* known) const;

    std::vector<Queued> queue_;
    KeyBits held_{}, down_{}, up_{};
    std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vector2 mouse_;
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> pad_{};
    bool padConnected_ = false;
    std::map<int, PointerState> pointers_;
    std::vector<PointerEvent> frameEvents_;
    std::vector<Touch> touches_;
    std::map<int64_t, int> fingerNumbers_;
    bool mouseAsTouch_ = true;
    float smoothH_ = 0, smoothV_ = 0;
    uint64_t framesBegun_ = 0;
};

}  // namespace engine
