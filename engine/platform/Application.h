#pragma once
#include <functional>
#include <string>

namespace engine {

// Program-wide settings and requests the game makes of the platform.
class Application {
public:
    static constexpr int kNeverSleep = -1;

    // Frames per second the window build aims for; -1 means the display's rate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Seconds before the screen may dim; kNeverSleep keeps it on (the window
    // build stops the screensaver while this holds).
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
    // Ends the program after the current frame.
    static void Quit();
    static const std::string& identifier();

    // Opens a web page with the desktop's opener. Only plain http(s)
    // addresses are passed on (no other scheme, no spaces or control
    // characters); anything else is refused with an error in the log. The
    // window build sets the opener (SDL's); tests set a recorder; without
    // one the address is only logged. Returns whether it was handed over.
    using UrlOpener = std::function<bool(const std::string& url)>;
    static bool OpenURL(const std::string& url);
    static void SetUrlOpener(UrlOpener opener);
    static bool IsOpenableUrl(const std::string& url);
};

}  // namespace engine
