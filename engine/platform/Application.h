#pragma once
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
};

}  // namespace engine
