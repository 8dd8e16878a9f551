/*
 * Translates key codes to and from their text names through one table indexed by the enum's
 * numeric value. The table is built on first use and only read afterwards. Going from code to name
 * is a direct index; going from name to code is a linear scan of the same table, so the two
 * directions cannot disagree.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace engine {
namespace {

// Built by appending: GCC 12 at -O3 reports a false overlap warning for a
// one-letter literal + std::string.
std::string Numbered(const char* prefix, int number) {
    std::string name = prefix;
    name += std::to_string(number);
    return name;
}

const std::array<std::string, static_cast<size_t>(KeyCode::Count)>& Names() {
    // Initialised once, on the first call, and kept until the program ends, so the string_views
    // handed out by KeyCodeName stay valid.
    static const auto names = [] {
        std::array<std::string, static_cast<size_t>(KeyCode::Count)> n;
        // Relies on A to Z being consecutive in the enum: k = 2 fills the slot A + 2, which is C,
        // with "C". The digit and F key loops need the same of their ranges.
        for (int k = 0; k < 26; ++k)
            n[static_cast<size_t>(KeyCode::A) + k] = std::string(1, static_cast<char>('A' + k));
        for (int k = 0; k < 10; ++k)
            n[static_cast<size_t>(KeyCode::Alpha0) + k] = Numbered("Alpha", k);
        // Function keys count from 1, so k = 0 names F1 and k = 11 names F12.
        for (int k = 0; k < 12; ++k) n[static_cast<size_t>(KeyCode::F1) + k] = Numbered("F", k + 1);
        auto set = [&](KeyCode c, const char* s) { n[static_cast<size_t>(c)] = s; };
        set(KeyCode::Space, "Space");
        set(KeyCode::Return, "Return");
        set(KeyCode::Escape, "Escape");
        set(KeyCode::Tab, "Tab");
        set(KeyCode::Backspace, "Backspace");
        set(KeyCode::UpArrow, "UpArrow");
        set(KeyCode::DownArrow, "DownArrow");
        set(KeyCode::LeftArrow, "LeftArrow");
        set(KeyCode::RightArrow, "RightArrow");
        set(KeyCode::LeftShift, "LeftShift");
        set(KeyCode::RightShift, "RightShift");
        set(KeyCode::LeftControl, "LeftControl");
        set(KeyCode::RightControl, "RightControl");
        set(KeyCode::LeftAlt, "LeftAlt");
        set(KeyCode::RightAlt, "RightAlt");
        set(KeyCode::GamepadA, "GamepadA");
        set(KeyCode::GamepadB, "GamepadB");
        set(KeyCode::GamepadX, "GamepadX");
        set(KeyCode::GamepadY, "GamepadY");
        set(KeyCode::GamepadBack, "GamepadBack");
        set(KeyCode::GamepadStart, "GamepadStart");
        set(KeyCode::GamepadLeftShoulder, "GamepadLeftShoulder");
        set(KeyCode::GamepadRightShoulder, "GamepadRightShoulder");
        set(KeyCode::GamepadDPadUp, "GamepadDPadUp");
        set(KeyCode::GamepadDPadDown, "GamepadDPadDown");
        set(KeyCode::GamepadDPadLeft, "GamepadDPadLeft");
        set(KeyCode::GamepadDPadRight, "GamepadDPadRight");
        return n;
    }();
    return names;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    auto k = static_cast<size_t>(key);
    // A negative value turns into a huge size_t and fails the upper bound check, as Count does.
    if (k == 0 || k >= Names().size()) return {};
    return Names()[k];
}

KeyCode KeyCodeFromName(std::string_view name) {
    // Starts past None, whose slot is left unnamed. The match is exact and case-sensitive.
    for (size_t k = 1; k < Names().size(); ++k)
        if (Names()[k] == name) return static_cast<KeyCode>(k);
    return KeyCode::None;
}

}  // namespace engine
