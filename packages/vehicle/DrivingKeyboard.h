#pragma once
#include <functional>
#include <string_view>

#include "engine/EngineSubsystem.h"

namespace engine {
class Engine;
}

namespace packages {

// The keyboard as the driving controls see it: arrows or WASD steer, drive
// and brake, Space is the handbrake. The window build feeds it once per
// frame, either key by key by name (SetKey("Up", true); names "Up", "Down",
// "Left", "Right", "W", "A", "S", "D", "Space"; others are ignored) or by
// installing a source that is asked whenever the controls read the keys.
// Without either, no key is held.
class DrivingKeyboard : public engine::EngineSubsystem {
public:
    struct Keys {
        bool left = false, right = false, accelerate = false, brake = false, handbrake = false;
        bool operator==(const Keys&) const = default;
    };

    explicit DrivingKeyboard(engine::Engine&) {}

    // The running engine's keyboard, or nullptr when nothing made one yet.
    static DrivingKeyboard* Current();
    // The running engine's keyboard, made on first use.
    static DrivingKeyboard& Get();

    void SetKey(std::string_view name, bool down);
    void ReleaseAll();
    void SetSource(std::function<Keys()> source) { source_ = std::move(source); }

    Keys keys() const;

private:
    // Each name separately, so that W and Up held together release cleanly.
    enum Bit : unsigned {
        kUp = 1,
        kDown = 2,
        kLeft = 4,
        kRight = 8,
        kW = 16,
        kA = 32,
        kS = 64,
        kD = 128,
        kSpace = 256
    };
    unsigned held_ = 0;
    std::function<Keys()> source_;
};

}  // namespace packages
