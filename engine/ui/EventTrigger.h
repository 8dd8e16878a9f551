#pragma once
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// Pointer events as event lists, for wiring in scene data (touch areas,
// hold-to-drive pedals). It takes only the events that have something bound
// or listening, so an unused drag list does not steal drags from a parent.
class EventTrigger : public Component, public PointerHandler {
public:
    Event onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag, onEndDrag;

    // The last event's data, for listeners that want the position.
    const PointerEventData& lastEvent() const { return last_; }

    unsigned HandledPointerEvents() const override;
    void OnPointerDown(PointerEventData& e) override { Fire(onPointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(onPointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(onPointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(onBeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(onDrag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(onEndDrag, e); }

private:
    void Fire(Event& ev, const PointerEventData& e) {
        last_ = e;
        ev.Invoke();
    }
    PointerEventData last_;
};

}  // namespace engine
