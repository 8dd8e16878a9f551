#pragma once
#include <cstdint>

namespace engine {

// The frame clock. Game time is scaled by `timeScale` (0 pauses it); real
// time is not. Physics runs in fixed steps of `fixedDeltaTime` game seconds,
// accumulated from the frames. Values are read through the static accessors
// and belong to the running engine.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    // Negative values are refused with an error in the log.
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static double fixedTime();
    static uint64_t frameCount();
    // True while physics steps run, so deltaTime reads the fixed step.
    static bool inFixedStep();

    // ---- the engine's own state
    struct State {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1;
        float maximumDeltaTime = 1.0f / 3.0f;
        double time = 0;
        double unscaledTime = 0;
        double fixedTime = 0;
        double fixedAccumulator = 0;
        uint64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State& Current();
    static void Bind(State* state);
};

}  // namespace engine
