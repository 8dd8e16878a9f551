#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class InputSystem;

// The game's window with an OpenGL 3.3 core context, through SDL. Events are
// turned into input for an InputSystem (mouse as pointer -1, touches as
// fingers, keys by position so WASD works on any layout, game controllers),
// F11 or Alt+Enter toggle full screen, and the drawable size is kept in
// Screen. Holds no SDL or GL types in its interface.
class Window {
public:
    struct Options {
        std::string title = "Kerbside";
        int width = 1280;
        int height = 720;
        bool fullScreen = false;
        bool vsync = true;
        bool hidden = false;  // benchmarks
        // An OpenGL ES 3.0 context instead of desktop 3.3 core (what phones have).
        bool gles = false;
    };

    // Throws std::runtime_error with SDL's message when no window or context can be made.
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles pending events; returns false once the user asked to close.
    bool PollEvents(InputSystem& input);
    void SwapBuffers();
    int drawableWidth() const;
    int drawableHeight() const;
    bool fullScreen() const;
    void SetFullScreen(bool on);
    void ToggleFullScreen() { SetFullScreen(!fullScreen()); }
    // Called when the window gains (true) or loses (false) keyboard focus.
    std::function<void(bool focused)> onFocusChanged;
    // Keeps the screen saver away while the game asks the screen to stay on.
    void SetScreenSaverAllowed(bool allowed);
    // The video driver SDL chose ("x11", "offscreen"...).
    std::string driverName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
