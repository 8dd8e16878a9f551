#pragma once
#include <string_view>

namespace engine {

// Keys and gamepad buttons the game can ask about. Gamepad buttons are named
// by position on a standard pad (A at the bottom of the right cluster).
enum class KeyCode : int {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    GamepadA,
    GamepadB,
    GamepadX,
    GamepadY,
    GamepadBack,
    GamepadStart,
    GamepadLeftShoulder,
    GamepadRightShoulder,
    GamepadDPadUp,
    GamepadDPadDown,
    GamepadDPadLeft,
    GamepadDPadRight,
    Count
};

// "Space", "A", "GamepadStart"...; "" for None or an unknown value.
std::string_view KeyCodeName(KeyCode key);
// The key with that name, or None.
KeyCode KeyCodeFromName(std::string_view name);

// Analogue gamepad inputs, -1..1 for sticks (y up) and 0..1 for triggers.
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

}  // namespace engine
