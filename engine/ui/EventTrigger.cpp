/*
 * Works out which pointer events the trigger takes from what its event lists hold at that moment.
 * The mask is computed afresh on each call, so a listener added later counts from the next search
 * for a handler.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

namespace {
// Bindings and listeners count alike; either is enough.
bool Used(const Event& e) {
    return !e.Bindings().empty() || e.ListenerCount() > 0;
}
}  // namespace

// With only onPointerUp and onDrag in use the result is kUp | kDrags, and presses and clicks go on
// to a parent.
unsigned EventTrigger::HandledPointerEvents() const {
    unsigned m = 0;
    if (Used(onPointerDown)) m |= kDown;
    if (Used(onPointerUp)) m |= kUp;
    if (Used(onPointerClick)) m |= kClick;
    // Drags come as a set: beginning one promises its end.
    if (Used(onBeginDrag) || Used(onDrag) || Used(onEndDrag)) m |= kDrags;
    return m;
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::EventTrigger, "EventTrigger") {
    type.Field("onPointerDown", &engine::EventTrigger::onPointerDown)
        .Field("onPointerUp", &engine::EventTrigger::onPointerUp)
        .Field("onPointerClick", &engine::EventTrigger::onPointerClick)
        .Field("onBeginDrag", &engine::EventTrigger::onBeginDrag)
        .Field("onDrag", &engine::EventTrigger::onDrag)
        .Field("onEndDrag", &engine::EventTrigger::onEndDrag);
}
