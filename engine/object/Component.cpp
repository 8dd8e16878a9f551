/*
 * Turns a component's enabled flag, awake state, queued destruction and owner's activity into
 * OnEnable and OnDisable calls, and hands delayed calls and routines to the current Scheduler
 * under the component's name. SetEnabled only records the flag; RefreshEnabledState compares the
 * wanted state with the last one announced. The accessors need the owner and type that
 * GameObject::Attach sets.
 */
#include "engine/object/Component.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/routine/Scheduler.h"

namespace engine {

Component::~Component() {
    // Sched() would throw with no scheduler, and an exception leaving a destructor ends the
    // program, so null is tested here.
    if (Scheduler* s = Scheduler::Current()) {
        s->StopAll(*this);
        s->CancelInvoke(*this);
    }
}

Transform& Component::transform() const {
    return owner_->transform();
}

const TypeInfo& Component::Type() const {
    return *type_;
}
const std::string& Component::TypeName() const {
    return type_->name;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (awoken_) RefreshEnabledState();
}

void Component::RefreshEnabledState() {
    bool want = enabled_ && awoken_ && !destroyQueued_ && owner_->activeInHierarchy();
    if (want == enableCalled_) return;
    // Stored before the callback, so a SetEnabled made inside OnEnable or OnDisable is compared
    // with the new state.
    enableCalled_ = want;
    if (want) {
        OnEnable();
        if (Object::Resolve(Id()) && !started_) owner_->world().QueueStart(*this);
    } else {
        OnDisable();
    }
}

namespace {
Scheduler& Sched() {
    Scheduler* s = Scheduler::Current();
    if (!s) throw std::logic_error("no engine is running: delayed calls and routines need one");
    return *s;
}
}  // namespace

void Component::Invoke(const std::string& op, float delay) {
    Sched().Invoke(*this, op, delay, 0);
}
void Component::InvokeRepeating(const std::string& op, float delay, float repeatRate) {
    // Invoke passes 0 as its rate, so a rate of 0 or -1 becomes 0.0001 here to stay distinct from
    // it.
    Sched().Invoke(*this, op, delay, repeatRate > 0 ? repeatRate : 0.0001f);
}
void Component::CancelInvoke() {
    Sched().CancelInvoke(*this);
}
void Component::CancelInvoke(const std::string& op) {
    Sched().CancelInvoke(*this, op);
}
bool Component::IsInvoking(const std::string& op) const {
    return Sched().IsInvoking(*this, op);
}
bool Component::IsInvoking() const {
    return Sched().IsInvoking(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's activity counts: a disabled component on an active object can still start
    // routines.
    if (!owner_->activeInHierarchy()) {
        Log::Error("StartRoutine on '" + owner_->name + "' (" + TypeName() +
                   "): the object is inactive, so the routine was not started");
        return {};
    }
    return Sched().Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle& handle) {
    Sched().Stop(handle);
    handle = {};
}
void Component::StopAllRoutines() {
    Sched().StopAll(*this);
}

}  // namespace engine
