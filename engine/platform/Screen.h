#pragma once

namespace engine {

// The size of the drawing surface in pixels. The window build keeps it equal
// to the window's drawable size; headless runs keep the landscape default, so
// interface layout is computed the same way in both.
class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int width();
    static int height();
    // Sizes below 1 pixel are raised to 1.
    static void SetSize(int width, int height);
    static bool fullScreen();
    static void SetFullScreen(bool value);
    // Back to the headless default (tests).
    static void Reset();
};

}  // namespace engine
