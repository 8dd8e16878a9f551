/*
 * Logs what escapes a routine's body, starts nested routines inside co_await, and asks the current
 * scheduler whether a started routine still runs.
 */
#include "engine/routine/Routine.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/routine/Scheduler.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("a routine stopped on an unknown exception");
    }
}

bool Routine::await_suspend(Handle caller) {
    handle_.resume();
    if (handle_.done()) return false;  // finished without waiting: carry on at once
    // Links the waiting child to its caller, so that Scheduler::Step can find it as the innermost
    // routine and resume the caller once it ends.
    caller.promise().child = handle_;
    return true;
}

bool RoutineHandle::IsRunning() const {
    Scheduler* s = Scheduler::Current();
    return s && s->IsRunning(*this);
}

}  // namespace engine
