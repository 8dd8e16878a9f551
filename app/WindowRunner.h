#pragma once
#include <ostream>
#include <set>
#include <string>

#include "app/CommandLine.h"
#include "engine/platform/Window.h"

namespace app {

// Plays the game in a window: the splash scene first, then wherever the
// game's own scenes lead, one engine frame per drawn frame on real time.
// With --screenshot it writes a PNG of the window at the asked moment and
// ends. Prints what is on screen as it changes (see ScreenState). Returns the
// exit code.
int RunWindow(const CommandLine& cl, std::ostream& out);

// The window the command line asks for (size, full screen, OpenGL ES).
engine::Window::Options WindowOptions(const CommandLine& cl);

// What the player can see and press, written as lines whenever it changes, so
// that whoever drives the window (the window tests, a script) waits on the
// game instead of on the clock:
//   scene: <Name>             the active scene changed
//   screen: covered           a fade or card is drawn over the whole window,
//   screen: clear             at any opacity; or nothing is
//   panel: <path> shown       a piece of interface is up and done appearing
//   panel: <path> hidden
//   button: <path> ready      a button takes presses where the layout puts it
//   button: <path> gone
//   traffic: visible          a computer-driven car is on screen within 60 m
//   traffic: none
// A panel is an object directly under a root canvas, or one with an appear
// animation. "Done appearing" and "where the layout puts it" mean no appear
// animation plays on it or above it. Paths are "Root/Child/...".
class ScreenState {
public:
    // Compares the running engine's world with the last call and writes the
    // changes: the scene and the screen first, then what went, then what
    // came, by path. Call it after the frame is drawn: the GUI pass's
    // overlay is read then.
    void Report(std::ostream& out);

private:
    std::string scene_;
    bool first_ = true;
    bool covered_ = false;
    bool trafficInView_ = false;
    std::set<std::string> panels_, buttons_;
};

}  // namespace app
