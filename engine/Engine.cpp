/*
 * Builds the engine's parts, drives them in a fixed order each frame and takes them down in
 * reverse. The constructor makes this engine and its clock the current ones and remembers the
 * previous pair, which the destructor puts back, so engines nest like a stack. The clock moves in
 * Frame alone; RunFrames, RunFor and RunUntil repeat it and stop once Shutdown has run.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/object/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
// The state last given to Time::Bind here, kept so a nested engine can restore it.
Time::State* g_boundTime = nullptr;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), previous_(g_engine) {
    time_.fixedDeltaTime = config_.fixedDeltaTime;
    previousTime_ = g_boundTime;
    Time::Bind(&time_);
    g_boundTime = &time_;
    scheduler_ = std::make_unique<Scheduler>();
    world_ = std::make_unique<World>();
    // The library needs the world and the scene manager needs both, so these lines must stay in
    // this order.
    templates_ = std::make_unique<TemplateLibrary>(*world_, config_.assetRoot);
    scenes_ = std::make_unique<SceneManager>(*world_, *templates_, config_.assetRoot);
    scenes_->SetWaitForBackgroundLoads(config_.waitForBackgroundLoads);
    g_engine = this;
}

Engine::~Engine() {
    // Objects get their quit and destroy calls while every part still exists.
    Shutdown();
    scenes_.reset();
    templates_.reset();
    world_.reset();
    // Newest first: a later subsystem may use an earlier one.
    while (!subsystemOrder_.empty()) {
        EngineSubsystem* last = subsystemOrder_.back();
        subsystemOrder_.pop_back();
        // The map is keyed by type, not by age, so the owning entry is found by its pointer.
        for (auto it = subsystems_.begin(); it != subsystems_.end(); ++it)
            if (it->second.get() == last) {
                subsystems_.erase(it);
                break;
            }
    }
    scheduler_.reset();
    prefs_.reset();
    if (g_engine == this) g_engine = previous_;
    Time::Bind(previousTime_);
    g_boundTime = previousTime_;
}

Engine& Engine::Current() {
    if (!g_engine) throw std::logic_error("no engine is running: create an engine::Engine first");
    return *g_engine;
}

Engine* Engine::CurrentOrNull() {
    return g_engine;
}

PrefsStore& Engine::prefs() {
    if (!prefs_) prefs_ = std::make_unique<PrefsStore>(config_.dataDir / "prefs.db");
    return *prefs_;
}

void Engine::Frame(float realDelta) {
    if (shutDown_) return;
    realDelta = std::max(0.0f, realDelta);
    Time::State& t = time_;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    // The cap comes before the scale: 2 s real with a 0.5 s maximum and scale 2 gives 1 s of game
    // time, while unscaledTime gains the full 2 s.
    t.deltaTime = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;
    scheduler_->SetClock(t.time, t.unscaledTime, t.frameCount);

    executor_.Drain();
    world_->RunStarts();

    t.fixedAccumulator += t.deltaTime;
    // A small tolerance keeps 0.02 s frames from skipping a step to rounding.
    while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        world_->RunFixedUpdate();
        // Walked by index because a step may create a subsystem, and the append would invalidate
        // iterators.
        for (size_t k = 0; k < subsystemOrder_.size(); ++k)
            subsystemOrder_[k]->FixedStep(t.fixedDeltaTime);
        for (auto& hook : fixedHooks_) hook(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
    world_->RunStarts();
    world_->RunUpdate();
    scheduler_->RunInvokes();
    scheduler_->RunRoutines();
    world_->RunLateUpdate();
    for (size_t k = 0; k < subsystemOrder_.size(); ++k) subsystemOrder_[k]->LateFrame();
    world_->RunGUI();
    world_->FlushDestroyed();
    scenes_->ProcessPending();
}

void Engine::RunFrames(int count, float dt) {
    for (int k = 0; k < count && !shutDown_; ++k) Frame(dt);
}

void Engine::RunFor(float seconds, float step) {
    // The margin keeps rounding in the summed steps from costing an extra frame.
    double end = time_.unscaledTime + seconds - 1e-6;
    while (time_.unscaledTime < end && !shutDown_) Frame(step);
}

bool Engine::RunUntil(const std::function<bool()>& done, float maxSeconds, float step) {
    double end = time_.unscaledTime + maxSeconds;
    // Asked before the time limit, so a condition met by the last frame still counts, and one
    // already true runs no frame.
    while (!done()) {
        if (time_.unscaledTime >= end || shutDown_) return false;
        Frame(step);
    }
    return true;
}

void Engine::SetApplicationPaused(bool paused) {
    world_->BroadcastApplicationPause(paused);
}

void Engine::Shutdown() {
    if (shutDown_) return;
    world_->BroadcastApplicationQuit();
    world_->DestroyAllLive();
    shutDown_ = true;
}

}  // namespace engine
