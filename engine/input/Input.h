#pragma once
#include <string>

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// What game code reads: keys, named axes and buttons, the mouse and touches
// of the running engine (see InputSystem for what each name maps to). With
// no engine running everything reads as released. Positions are in pixels
// from the lower-left corner of the window.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static int touchCount();
    // Touch `index` of this frame; an index out of range gives a default touch
    // and one error in the log.
    static Touch GetTouch(int index);
    static bool gamepadConnected();
};

}  // namespace engine
