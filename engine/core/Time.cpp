/*
 * Serves the clock values of whichever State was last passed to Bind. Reads and accepted writes go
 * through Current, which throws when nothing is bound, so Bind has to come first. While
 * inFixedStep is set, deltaTime and time answer with the fixed-step values.
 */
#include "engine/core/Time.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Not owned: the State must outlive its binding, and Bind(nullptr) makes later reads throw.
Time::State* g_time = nullptr;
}

Time::State& Time::Current() {
    if (!g_time) throw std::logic_error("no engine is running: Time needs one");
    return *g_time;
}
void Time::Bind(State* state) {
    g_time = state;
}

float Time::deltaTime() {
    State& s = Current();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Current().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return Current().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Tested before Current, so a bad step is logged and dropped even with nothing bound.
    if (seconds <= 0) {
        Log::Error("fixed time step must be positive, got " + std::to_string(seconds));
        return;
    }
    Current().fixedDeltaTime = seconds;
}
float Time::timeScale() {
    return Current().timeScale;
}
void Time::SetTimeScale(float scale) {
    if (scale < 0) {
        Log::Error("time scale cannot be negative, got " + std::to_string(scale));
        return;
    }
    Current().timeScale = scale;
}
double Time::time() {
    State& s = Current();
    return s.inFixedStep ? s.fixedTime : s.time;
}
double Time::unscaledTime() {
    return Current().unscaledTime;
}
double Time::fixedTime() {
    return Current().fixedTime;
}
uint64_t Time::frameCount() {
    return Current().frameCount;
}
bool Time::inFixedStep() {
    return Current().inFixedStep;
}

}  // namespace engine
