#include "engine/routine/Scheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
namespace {
Scheduler* g_current = nullptr;

// Frame times are floats, so 50 frames of 0.02 s add up to a hair under 1 s.
// Anything due within this much of the frame's time is treated as due.
constexpr double kDueTolerance = 1e-5;
}  // namespace

Scheduler::Scheduler() : previous_(g_current) {
    g_current = this;
}

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r.root) r.root.destroy();
    routines_.clear();
    if (g_current == this) g_current = previous_;
}

Scheduler* Scheduler::Current() {
    return g_current;
}

// ---- delayed calls ---------------------------------------------------------

void Scheduler::Invoke(Component& target, const std::string& op, float delay, float repeatRate) {
    const OpInfo* info = target.Type().FindOp(op);
    if (!info) {
        Log::Error("Invoke: '" + target.TypeName() + "' has no operation '" + op + "'");
        return;
    }
    if (info->arg != ArgKind::None) {
        Log::Error("Invoke: operation '" + target.TypeName() + "." + op +
                   "' takes an argument and cannot be called by name after a delay");
        return;
    }
    invokes_.push_back({Ref<Component>(&target), target.Id(), op, gameTime_ + std::max(0.0f, delay),
                        repeatRate, invokeOrder_++});
}

void Scheduler::CancelInvoke(const Component& target) {
    for (auto& i : invokes_)
        if (i.targetId == target.Id()) i.cancelled = true;
}

void Scheduler::CancelInvoke(const Component& target, const std::string& op) {
    for (auto& i : invokes_)
        if (i.targetId == target.Id() && i.op == op) i.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& target, const std::string& op) const {
    for (auto& i : invokes_)
        if (!i.cancelled && i.targetId == target.Id() && i.op == op) return true;
    return false;
}

bool Scheduler::IsInvoking(const Component& target) const {
    for (auto& i : invokes_)
        if (!i.cancelled && i.targetId == target.Id()) return true;
    return false;
}

void Scheduler::RunInvokes() {
    // Only calls already due when the pass starts run in it, so a call that
    // re-invokes itself with no delay cannot loop forever within one frame.
    std::vector<std::pair<double, uint64_t>> due;
    for (auto& i : invokes_)
        if (!i.cancelled && i.due <= gameTime_ + kDueTolerance) due.push_back({i.due, i.order});
    std::sort(due.begin(), due.end());
    for (auto& [when, order] : due) {
        auto it = std::find_if(invokes_.begin(), invokes_.end(),
                               [order = order](const Invocation& i) { return i.order == order; });
        if (it == invokes_.end() || it->cancelled) continue;  // cancelled by an earlier call
        Component* c = it->target.Get();
        std::string op = it->op;
        if (it->repeat > 0) {
            it->due += it->repeat;
            if (it->due <= gameTime_) it->due = gameTime_ + it->repeat;
        } else {
            it->cancelled = true;
        }
        // `it` may be invalidated by the call below.
        if (!c) continue;
        if (const OpInfo* info = c->Type().FindOp(op)) info->call(*c, Arg{});
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const Invocation& i) {
                                      return i.cancelled || !Object::Resolve(i.targetId);
                                  }),
                   invokes_.end());
}

// ---- routines --------------------------------------------------------------

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    uint64_t id = nextId_++;
    routines_.push_back({id, owner.Id(), routine.Release()});
    // Step by id: the vector may grow while the routine's first part runs.
    for (auto& r : routines_)
        if (r.id == id) {
            Step(r, true);
            break;
        }
    return {id};
}

void Scheduler::Stop(RoutineHandle handle) {
    for (auto& r : routines_)
        if (r.id == handle.id) r.stopped = true;
    if (executing_ == 0) Sweep();
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& r : routines_)
        if (r.owner == owner.Id()) r.stopped = true;
    if (executing_ == 0) Sweep();
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    if (handle.id == 0) return false;
    for (auto& r : routines_)
        if (r.id == handle.id) return !r.stopped && r.root && !r.root.done();
    return false;
}

size_t Scheduler::RoutineCount() const {
    size_t n = 0;
    for (auto& r : routines_) n += (!r.stopped && r.root && !r.root.done()) ? 1 : 0;
    return n;
}

void Scheduler::Arm(RoutineWait& w) const {
    if (w.armed) return;
    w.armed = true;
    w.armedFrame = frame_;
    if (w.kind == RoutineWait::Kind::Seconds) w.deadline = gameTime_ + w.duration;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.deadline = realTime_ + w.duration;
}

bool Scheduler::Ready(RoutineWait& w) const {
    // A wait never ends in the frame it began.
    if (w.kind != RoutineWait::Kind::None && w.armed && frame_ <= w.armedFrame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            return gameTime_ + kDueTolerance >= w.deadline;
        case RoutineWait::Kind::RealSeconds:
            return realTime_ + kDueTolerance >= w.deadline;
        case RoutineWait::Kind::Until:
            return !w.condition || w.condition();
    }
    return true;
}

void Scheduler::Step(Running& entry, bool firstRun) {
    uint64_t id = entry.id;
    Routine::Handle root = entry.root;
    auto find = [&]() -> Running* {
        for (auto& r : routines_)
            if (r.id == id) return &r;
        return nullptr;
    };
    bool resumeNow = firstRun;
    for (;;) {
        Running* r = find();
        if (!r || r->stopped || !Object::Resolve(r->owner)) return;
        // Innermost routine of the chain is the one that waits.
        Routine::Handle h = root;
        while (h.promise().child) h = h.promise().child;
        if (!resumeNow) {
            if (!Ready(h.promise().wait)) return;
        }
        resumeNow = false;
        h.promise().wait = {};
        uint64_t outer = executing_;
        executing_ = id;
        h.resume();
        executing_ = outer;
        r = find();
        if (!r || r->stopped) return;
        if (!h.done()) {
            // New wait: deadlines count from now. Waits never complete in the
            // frame they start, so a routine runs at most once per wait per frame.
            Routine::Handle inner = root;
            while (inner.promise().child) inner = inner.promise().child;
            Arm(inner.promise().wait);
            if (inner.promise().wait.kind == RoutineWait::Kind::Seconds &&
                inner.promise().wait.duration <= 0)
                inner.promise().wait.kind = RoutineWait::Kind::NextFrame;
            return;
        }
        if (h == root) return;  // finished; swept later
        // A nested routine ended: hand control back to its caller at once.
        Routine::Handle parent = root;
        while (parent.promise().child != h) parent = parent.promise().child;
        parent.promise().child = {};
        resumeNow = true;
    }
}

void Scheduler::RunRoutines() {
    // Only routines that were waiting before this pass are stepped.
    std::vector<uint64_t> ids;
    ids.reserve(routines_.size());
    for (auto& r : routines_) ids.push_back(r.id);
    for (uint64_t id : ids) {
        for (auto& r : routines_) {
            if (r.id != id) continue;
            if (!r.stopped && r.root && !r.root.done()) Step(r, false);
            break;
        }
    }
    Sweep();
}

void Scheduler::Sweep() {
    std::vector<Routine::Handle> dead;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [&](Running& r) {
                                       bool gone = r.stopped || !r.root || r.root.done() ||
                                                   !Object::Resolve(r.owner);
                                       if (gone && r.id != executing_ && r.root)
                                           dead.push_back(r.root);
                                       return gone && r.id != executing_;
                                   }),
                    routines_.end());
    // Destroy after the list is consistent: a frame's locals may run code.
    for (auto h : dead) h.destroy();
}

}  // namespace engine
