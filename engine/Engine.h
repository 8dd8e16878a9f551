#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/EngineSubsystem.h"
#include "engine/core/MainThreadExecutor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

class World;
class Scheduler;
class SceneManager;
class TemplateLibrary;
class PrefsStore;

struct EngineConfig {
    std::filesystem::path assetRoot;  // holds scenes/ and templates/
    std::filesystem::path dataDir;    // user data: the prefs store lives here
    uint32_t seed = 0x6b657262u;
    float fixedDeltaTime = 0.02f;  // 50 physics steps per game second
    // Background scene reads still run on a worker, but each frame waits for
    // them to finish: runs on a fixed frame time then take the same frames
    // however fast the machine is (tests, the headless runner).
    bool waitForBackgroundLoads = false;
};

// A fixed-step hook the physics world (and similar systems) plugs into; it
// runs after every FixedUpdate pass with the step length.
using FixedStepHook = std::function<void(float step)>;

// The running engine: owns the world, the clock, the scheduler, scenes,
// templates, the random source, the main-thread queue and the prefs store,
// and runs frames. Exactly one is current at a time (the newest); tests make
// their own and let it go at the end.
//
// One frame, in order:
//   1. clock advances (game time by deltaTime x timeScale, capped at 1/3 s)
//   2. work posted from other threads runs
//   3. Start for components that have not started
//   4. fixed steps owed by the accumulated game time: FixedUpdate, then
//      subsystems (physics steps and sends its contact calls), then hooks
//   5. Start again (objects made during the fixed steps)
//   6. Update
//   7. delayed calls that are due, then routines whose waits are over
//   8. LateUpdate, then subsystems' LateFrame
//   9. GUI pass (OnGUI)
//  10. deferred destruction
//  11. scene loads requested during the frame
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    void Frame(float realDeltaSeconds);
    void RunFrames(int count, float realDeltaSeconds);
    // Runs frames of `step` real seconds until `seconds` have passed.
    void RunFor(float seconds, float step = 1.0f / 60.0f);
    // Runs frames until `done` is true or `maxSeconds` of real time passed;
    // returns whether `done` became true.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds, float step = 1.0f / 60.0f);

    // Application focus: calls OnApplicationPause(paused) on live components.
    void SetApplicationPaused(bool paused);
    // Quit: OnApplicationQuit, then every live object is destroyed with its calls.
    // Safe to call twice; the destructor calls it.
    void Shutdown();
    // Asks the program to end after this frame (game code's quit button).
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    void AddFixedStepHook(FixedStepHook hook) { fixedHooks_.push_back(std::move(hook)); }

    // The engine's instance of subsystem T, made on first use with T(Engine&).
    template <class T>
    T& Subsystem() {
        auto key = std::type_index(typeid(T));
        auto it = subsystems_.find(key);
        if (it == subsystems_.end()) {
            auto made = std::make_unique<T>(*this);
            T& ref = *made;
            subsystemOrder_.push_back(made.get());
            subsystems_.emplace(key, std::move(made));
            return ref;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* FindSubsystem() {
        auto it = subsystems_.find(std::type_index(typeid(T)));
        return it == subsystems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    World& world() { return *world_; }
    Scheduler& scheduler() { return *scheduler_; }
    SceneManager& scenes() { return *scenes_; }
    TemplateLibrary& templates() { return *templates_; }
    Random& random() { return random_; }
    MainThreadExecutor& executor() { return executor_; }
    Time::State& time() { return time_; }
    const EngineConfig& config() const { return config_; }
    // Opened on first use at <dataDir>/prefs.db.
    PrefsStore& prefs();

private:
    EngineConfig config_;
    Time::State time_;
    Random random_;
    MainThreadExecutor executor_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<World> world_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<PrefsStore> prefs_;
    std::vector<FixedStepHook> fixedHooks_;
    std::map<std::type_index, std::unique_ptr<EngineSubsystem>> subsystems_;
    std::vector<EngineSubsystem*> subsystemOrder_;
    bool shutDown_ = false;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
    Time::State* previousTime_ = nullptr;
};

}  // namespace engine
