/*
 * Turns raw pointer events into handler calls on interface objects. Process sends each event to
 * Down, Move or Up. Down picks the press and drag owners from the top-most hit and stores them in
 * pointers_ under the pointer's id, Move updates that record and may start a drag, and Up removes
 * it before calling any handler. Owners are held as Refs and looked up again for later events,
 * because objects may be destroyed or disabled while the pointer is held. A move or release whose
 * id has no record is ignored.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// The nearest active, enabled handler for `mask` from `start` up through its parents.
PointerHandler* FindHandler(GameObject* start, unsigned mask, GameObject** owner) {
    for (GameObject* o = start; o; o = o->transform().parent()) {
        // Skips this object only; the climb goes on with its parent.
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->Components()) {
            if (!c->isActiveAndEnabled()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && (h->HandledPointerEvents() & mask)) {
                if (owner) *owner = o;
                return h;
            }
        }
    }
    if (owner) *owner = nullptr;
    return nullptr;
}

// The handler on `object` itself, if it is still there and live.
PointerHandler* HandlerOn(GameObject* object, unsigned mask) {
    if (!object || !object->activeInHierarchy()) return nullptr;
    for (const auto& c : object->Components()) {
        if (!c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (h && (h->HandledPointerEvents() & mask)) return h;
    }
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->Subsystem<EventSystem>() : nullptr;
}

std::vector<EventSystem::Hit> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<Hit> hits;
    // Walk visits elements in drawing order, so the reversal at the end puts the top-most first.
    UiLayout::Walk([&](const GameObject& go, const UiNode& node) {
        if (!node.blocksRaycasts || !node.Contains(screen)) return;
        for (const auto& c : go.Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->raycastTarget && g->isActiveAndEnabled()) {
                hits.push_back({const_cast<GameObject*>(&go), g});
                // One hit per object is enough, even if it carries several graphics.
                break;
            }
        }
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Only held pointers have a record, so a mouse that hovers with no button down gives false.
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && !RaycastAll(it->second.position).empty();
}

GameObject* EventSystem::ClickTargetAt(Vector2 screen) const {
    std::vector<Hit> hits = RaycastAll(screen);
    if (hits.empty()) return nullptr;
    GameObject* owner = nullptr;
    // Only the top-most hit is tried: a panel with no click handler on itself or its parents hides
    // a button behind it.
    FindHandler(hits.front().object, PointerHandler::kClick, &owner);
    return owner;
}

GameObject* EventSystem::PressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.press.Get();
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    for (const PointerEvent& e : events) {
        switch (e.type) {
            case PointerEvent::Type::Down:
                Down(e);
                break;
            case PointerEvent::Type::Move:
                Move(e);
                break;
            case PointerEvent::Type::Up:
                Up(e, false);
                break;
            case PointerEvent::Type::Cancel:
                Up(e, true);
                break;
        }
    }
}

void EventSystem::Down(const PointerEvent& e) {
    // A Down for an id that is still held first cancels the old press, so its handlers get their
    // up and end-drag calls but no click.
    if (pointers_.count(e.pointerId)) Up(e, true);
    Pointer p;
    p.pressPosition = p.position = e.position;
    std::vector<Hit> hits = RaycastAll(e.position);
    GameObject* hit = hits.empty() ? nullptr : hits.front().object;
    p.rawPress = hit;
    PointerEventData data;
    data.pointerId = e.pointerId;
    data.position = data.pressPosition = e.position;
    data.hit = hit;

    GameObject* downOwner = nullptr;
    PointerHandler* down = FindHandler(hit, PointerHandler::kDown, &downOwner);
    GameObject* clickOwner = nullptr;
    FindHandler(hit, PointerHandler::kClick, &clickOwner);
    GameObject* dragOwner = nullptr;
    FindHandler(hit, PointerHandler::kDrags, &dragOwner);
    // A press handler wins over a click handler. If a child takes kDown and only its parent takes
    // kClick, press is the child and the release clicks nothing, because Up wants the click owner
    // to be the pressed object.
    p.press = downOwner ? downOwner : clickOwner;
    p.drag = dragOwner;
    p.eligibleForClick = true;
    data.pointerPress = p.press;
    data.pointerDrag = p.drag;
    // Stored before OnPointerDown runs, so PressedObject already answers for this pointer inside
    // the handler.
    pointers_[e.pointerId] = p;
    if (down) down->OnPointerDown(data);
}

void EventSystem::Move(const PointerEvent& e) {
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    PointerEventData data;
    data.pointerId = e.pointerId;
    data.position = e.position;
    // Measured from the previous position, so this must come before p.position is overwritten.
    data.delta = e.position - p.position;
    data.pressPosition = p.pressPosition;
    p.position = e.position;
    GameObject* drag = p.drag.Get();
    // The distance counts from the press point, not from the last move: with a threshold of 10, a
    // press at (100, 100) becomes a drag at (106, 108), exactly 10 pixels away.
    if (drag && !p.dragging && (e.position - p.pressPosition).Magnitude() >= dragThreshold) {
        p.dragging = true;
        data.dragging = true;
        data.pointerDrag = drag;
        data.pointerPress = p.press;
        if (PointerHandler* h = HandlerOn(drag, PointerHandler::kBeginDrag)) h->OnBeginDrag(data);
        // Another object took the drag: the press ends here without a click.
        if (p.press.Get() != drag) {
            if (PointerHandler* up = HandlerOn(p.press.Get(), PointerHandler::kUp))
                up->OnPointerUp(data);
            // The object has had its OnPointerUp now; clearing press keeps the real release from
            // sending it a second one.
            p.press = nullptr;
            p.eligibleForClick = false;
        }
    }
    // A handler may have ended this pointer (a scene load); look again.
    it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;
    // The move that starts a drag gets here too, so OnDrag follows OnBeginDrag within the same
    // event.
    if (it->second.dragging) {
        data.dragging = true;
        data.pointerDrag = it->second.drag;
        data.pointerPress = it->second.press;
        if (PointerHandler* h = HandlerOn(it->second.drag.Get(), PointerHandler::kDrag))
            h->OnDrag(data);
    }
}

void EventSystem::Up(const PointerEvent& e, bool canceled) {
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;
    // Works on a copy with the record already erased, so handlers called below see this pointer as
    // released.
    Pointer p = it->second;
    pointers_.erase(it);
    PointerEventData data;
    data.pointerId = e.pointerId;
    data.position = e.position;
    data.delta = e.position - p.position;
    data.pressPosition = p.pressPosition;
    data.dragging = p.dragging;
    data.pointerPress = p.press;
    data.pointerDrag = p.drag;
    std::vector<Hit> hits = RaycastAll(e.position);
    GameObject* over = hits.empty() ? nullptr : hits.front().object;
    data.hit = over;

    GameObject* press = p.press.Get();
    if (PointerHandler* up = HandlerOn(press, PointerHandler::kUp)) up->OnPointerUp(data);
    // The release may land on a different child of the pressed object and still click, since the
    // search climbs to the same owner; sliding off to a neighbouring button clicks neither.
    if (!canceled && p.eligibleForClick && press) {
        GameObject* clickOwner = nullptr;
        PointerHandler* click = FindHandler(over, PointerHandler::kClick, &clickOwner);
        if (click && clickOwner == press && HandlerOn(press, PointerHandler::kClick))
            click->OnPointerClick(data);
    }
    // A drag in progress ends on a cancel as well, so its handler can drop its drag state.
    if (p.dragging)
        if (PointerHandler* h = HandlerOn(p.drag.Get(), PointerHandler::kEndDrag))
            h->OnEndDrag(data);
}

}  // namespace engine
