/*
 * Forwards static queries to the InputSystem of the current engine, and answers released, zero or
 * a default value when there is none. The system is looked up on each call, so no pointer is held
 * here across a change of engine, and the null test comes before the use. Queued events show up in
 * these answers only after InputSystem::BeginFrame has applied them.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
const InputSystem* In() {
    return InputSystem::Current();
}
}  // namespace

bool Input::GetKey(KeyCode k) {
    return In() && In()->GetKey(k);
}
bool Input::GetKeyDown(KeyCode k) {
    return In() && In()->GetKeyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    return In() && In()->GetKeyUp(k);
}
bool Input::anyKey() {
    return In() && In()->AnyKey();
}
bool Input::anyKeyDown() {
    return In() && In()->AnyKeyDown();
}
float Input::GetAxis(const std::string& n) {
    return In() ? In()->GetAxis(n) : 0.0f;
}
float Input::GetAxisRaw(const std::string& n) {
    return In() ? In()->GetAxisRaw(n) : 0.0f;
}
bool Input::GetButton(const std::string& n) {
    return In() && In()->GetButton(n);
}
bool Input::GetButtonDown(const std::string& n) {
    return In() && In()->GetButtonDown(n);
}
bool Input::GetButtonUp(const std::string& n) {
    return In() && In()->GetButtonUp(n);
}
bool Input::GetMouseButton(int b) {
    return In() && In()->GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    return In() && In()->GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    return In() && In()->GetMouseButtonUp(b);
}
Vector2 Input::mousePosition() {
    return In() ? In()->mousePosition() : Vector2{};
}
int Input::touchCount() {
    return In() ? static_cast<int>(In()->touches().size()) : 0;
}
bool Input::gamepadConnected() {
    return In() && In()->gamepadConnected();
}

Touch Input::GetTouch(int index) {
    // touchCount() is 0 without an engine, so that case takes the same path and reports 0 touches.
    // Past this test index lies in 0 to touchCount() - 1, which makes the cast below valid.
    if (!In() || index < 0 || index >= touchCount()) {
        Log::Error("Input::GetTouch(" + std::to_string(index) + "): only " +
                   std::to_string(touchCount()) + " touches this frame");
        return {};
    }
    return In()->touches()[static_cast<size_t>(index)];
}

}  // namespace engine
