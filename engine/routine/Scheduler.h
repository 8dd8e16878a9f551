#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

// Runs delayed calls by operation name and the routines of all components.
// The frame loop calls RunInvokes and then RunRoutines once per frame, after
// Update, with the frame's game (scaled) and real clock.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the running engine (nullptr when none runs).
    static Scheduler* Current();

    void SetClock(double gameTime, double realTime, uint64_t frame) {
        gameTime_ = gameTime;
        realTime_ = realTime;
        frame_ = frame;
    }

    // ---- delayed calls
    void Invoke(Component& target, const std::string& op, float delay, float repeatRate);
    void CancelInvoke(const Component& target);
    void CancelInvoke(const Component& target, const std::string& op);
    bool IsInvoking(const Component& target, const std::string& op) const;
    bool IsInvoking(const Component& target) const;
    void RunInvokes();

    // ---- routines
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    void RunRoutines();
    size_t RoutineCount() const;

private:
    struct Invocation {
        Ref<Component> target;
        ObjectId targetId;
        std::string op;
        double due;
        float repeat;
        uint64_t order;
        bool cancelled = false;
    };
    struct Running {
        uint64_t id;
        ObjectId owner;
        Routine::Handle root;
        bool stopped = false;
    };

    // Resumes the innermost routine of `r` while its waits are met.
    void Step(Running& r, bool firstRun);
    bool Ready(RoutineWait& w) const;
    void Arm(RoutineWait& w) const;
    void Sweep();

    double gameTime_ = 0;
    double realTime_ = 0;
    uint64_t frame_ = 0;
    std::vector<Invocation> invokes_;
    std::vector<Running> routines_;
    uint64_t nextId_ = 1;
    uint64_t invokeOrder_ = 0;
    uint64_t executing_ = 0;
    Scheduler* previous_ = nullptr;
};

}  // namespace engine
