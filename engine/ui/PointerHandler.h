#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// A component that wants pointer events from the interface derives from this
// as well as from Component and says which ones it takes. A press goes to the
// nearest object (the element under the pointer, else its parents) with a
// handler for it; drags to the nearest one that takes drags.
class PointerHandler {
public:
    enum Events : unsigned {
        kDown = 1u << 0,
        kUp = 1u << 1,
        kClick = 1u << 2,
        kBeginDrag = 1u << 3,
        kDrag = 1u << 4,
        kEndDrag = 1u << 5,
        kDrags = kBeginDrag | kDrag | kEndDrag,
        kAll = kDown | kUp | kClick | kDrags,
    };

    virtual ~PointerHandler() = default;
    virtual unsigned HandledPointerEvents() const = 0;

    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};

}  // namespace engine
