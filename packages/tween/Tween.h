#pragma once
#include <cstdint>
#include <functional>

namespace engine {
class Object;
}

namespace packages {

enum class TweenLoop { Once = 0, Loop = 1, PingPong = 2 };
// Real: runs on unscaled frame time, so it goes on while the game is paused
// or slowed (the default: fades, sliders and time-scale ramps must move in
// a frozen world). Scaled: runs on game time and stops at time scale 0.
enum class TweenTime { Real = 0, Scaled = 1 };
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine };

// A float value animated from one number to another over a duration, with a
// callback on every update:
//
//     Tween::Value(0.25f, 0.0f, 0.5f, [this](float v) { music->SetVolume(v); }).SetOnce();
//
// Tweens are updated on the main thread once per frame, after LateUpdate. A
// tween's first update is in the frame after the one that made it, and its
// last update passes exactly `to` (then OnComplete runs). With an owner the
// tween ends silently once the owner is destroyed. The setters return the
// handle so they chain; on a finished tween they do nothing.
class Tween {
public:
    Tween() = default;

    static Tween Value(float from, float to, float seconds, std::function<void(float)> onUpdate);

    Tween& SetEase(Ease ease);
    // Once plays one pass. Loop starts again from `from`; PingPong goes back
    // and forth. `passes` counts passes in all (-1: for ever).
    Tween& SetLoop(TweenLoop loop, int passes = -1);
    Tween& SetOnce() { return SetLoop(TweenLoop::Once, 1); }
    Tween& SetTime(TweenTime time);
    // Seconds (on the tween's own time) before the first change.
    Tween& SetDelay(float seconds);
    Tween& SetOwner(const engine::Object* owner);
    Tween& OnComplete(std::function<void()> done);

    // Ends it where it is, without OnComplete.
    void Cancel();
    bool IsRunning() const;
    uint64_t id() const { return id_; }

    // Eased fraction for t in [0, 1]; 0 and 1 map to exactly 0 and 1.
    static float Apply(Ease ease, float t);

private:
    explicit Tween(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

}  // namespace packages
