/*
 * Holds the surface size and the full-screen flag in atomics, which Window writes and other code
 * can read without a lock.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_width{Screen::kDefaultWidth};
std::atomic<int> g_height{Screen::kDefaultHeight};
std::atomic<bool> g_fullScreen{false};
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
// SetSize(0, 720) stores 1 by 720, so a ratio of the two never divides by zero.
void Screen::SetSize(int w, int h) {
    g_width = std::max(1, w);
    g_height = std::max(1, h);
}
bool Screen::fullScreen() {
    return g_fullScreen;
}
void Screen::SetFullScreen(bool value) {
    g_fullScreen = value;
}
void Screen::Reset() {
    SetSize(kDefaultWidth, kDefaultHeight);
    g_fullScreen = false;
}

}  // namespace engine
