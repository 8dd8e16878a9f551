#pragma once
#include <map>
#include <vector>

#include "engine/EngineSubsystem.h"
#include "engine/core/Vector2.h"
#include "engine/input/PointerEvent.h"
#include "engine/object/Ref.h"

namespace engine {

class Engine;
class GameObject;
class Graphic;

// Routes pointer presses, drags and releases to interface elements, each
// pointer on its own (several fingers at once). The element under the
// pointer is the top-most graphic that catches pointers (drawn last, so the
// highest canvas and the last sibling win); the event goes to the nearest
// handler from there up through the parents. A drag starts once the pointer
// moved `dragThreshold` pixels; starting it cancels the press if another
// object took the drag. A release over the pressed object clicks it.
// Handlers on objects that became inactive (or disabled) get nothing.
class EventSystem : public EngineSubsystem {
public:
    struct Hit {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;
    };

    explicit EventSystem(Engine&) {}
    static EventSystem* Current();  // of the running engine, or nullptr

    float dragThreshold = 10.0f;

    // Elements under a screen point, top-most first.
    std::vector<Hit> RaycastAll(Vector2 screen) const;
    // Is this pointer (held now) over an element that catches pointers?
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    // The object whose click handler a press and release at this point would
    // reach (the top-most element, then up its parents), or nullptr.
    GameObject* ClickTargetAt(Vector2 screen) const;
    // The object a held pointer pressed (its press handler), or nullptr.
    GameObject* PressedObject(int pointerId) const;

    // Routes the frame's pointer events, in order.
    void Process(const std::vector<PointerEvent>& events);

private:
    struct Pointer {
        Ref<GameObject> press, drag, rawPress;
        Vector2 pressPosition, position;
        bool dragging = false;
        bool eligibleForClick = false;
    };
    void Down(const PointerEvent& e);
    void Move(const PointerEvent& e);
    void Up(const PointerEvent& e, bool canceled);

    std::map<int, Pointer> pointers_;
};

}  // namespace engine
