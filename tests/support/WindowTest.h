#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/ui/Rect.h"
#include "support/ChildProcess.h"
#include "support/GameFixture.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

namespace testing_support {

// Where the layout puts an element on a 1280 x 720 window, in window pixels
// from the top-left (what xdotool and image rows use).
struct Place {
    static constexpr int kWidth = 1280, kHeight = 720;
    engine::Rect rect;  // lower-left origin, as the engine lays out
    int X(float fx) const { return static_cast<int>(rect.x + rect.width * fx); }
    int Y(float fy) const { return kHeight - 1 - static_cast<int>(rect.y + rect.height * fy); }
};

// The window tests: the real game on a private X server, driven with
// synthetic clicks and keys, each step waiting for what the game prints
// about its screen ("scene:", "screen:", "panel:", "button:" lines), never
// for a length of time. Where things are comes from the game's own layout,
// worked out in-process first.
class WindowTest : public GameFixture {
protected:
    // How long any one step may take before the test gives up: only a hung
    // game reaches it, so it is generous for a loaded machine and a sanitizer build.
    static constexpr double kPatience = 120;
    // How long a click may go without effect before it is taken for lost.
    static constexpr double kClickPatience = 30;

    Place Layout(const std::string& scene, const std::string& path);
    // Where an element of the loaded scene sits once shown ("Root/Child/..."):
    // it and its parents are switched on, and `settle` frames let appear
    // animations finish.
    Place Placed(const std::string& path, int settle = 0);
    // Finds an object even when it or a parent is hidden, and shows the chain.
    static engine::GameObject* Reveal(const std::string& path);

    bool ToolsMissing(std::string* which);
    ::testing::AssertionResult StartX();
    // Starts the game as a player does (save folder save-<tag>) and finds its window.
    ::testing::AssertionResult StartGame(const std::string& tag,
                                         const std::vector<std::string>& extra = {});
    std::filesystem::path SaveDir(const std::string& tag) const {
        return data_.path() / ("save-" + tag);
    }

    template <class F>
    ::testing::AssertionResult WaitUntil(F done, double seconds = kPatience);
    ::testing::AssertionResult WaitFor(const std::string& line);
    // Until every one of these is in the given state ("button: X", "ready").
    ::testing::AssertionResult WaitForAll(
        const std::vector<std::pair<std::string, std::string>>& states);
    // Presses a button once the game says it takes presses, and waits until
    // it has gone. A click the window never got is given again.
    ::testing::AssertionResult Press(const Place& at, const std::string& button);
    // Clicks a button that stays on screen, then waits until `done` holds.
    template <class F>
    ::testing::AssertionResult PressUntil(const Place& at, const std::string& button, F done);
    // Presses a key (xdotool's name: "Return", "Right", "Escape") in the window.
    ::testing::AssertionResult Key(const std::string& key);
    ::testing::AssertionResult Capture(const std::filesystem::path& png);
    // Closes the game as the desktop would; it must end cleanly and keep its progress.
    ::testing::AssertionResult Quit();
    // `kerbside save show` of a save folder.
    std::string SaveShow(const std::string& tag);
    std::string Log() const { return ReadFile(log_); }
    // Where screenshots go: the build folder, to be looked at.
    static std::filesystem::path ShotPath(const std::string& name);

    PrivateXServer xvfb_;
    Child game_;
    std::string wid_;
    std::vector<std::string> env_;
    std::filesystem::path log_;

private:
    ::testing::AssertionResult Click(const Place& at);
};

template <class F>
::testing::AssertionResult WindowTest::WaitUntil(F done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        bool ended = game_.Ended();
        if (done(ReadLines(log_))) return ::testing::AssertionSuccess();
        if (ended) return ::testing::AssertionFailure() << "the game ended\n" << Log();
        if (std::chrono::steady_clock::now() > end)
            return ::testing::AssertionFailure() << "gave up waiting\n" << Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

template <class F>
::testing::AssertionResult WindowTest::PressUntil(const Place& at, const std::string& button,
                                                  F done) {
    std::string subject = "button: " + button;
    if (auto ready = WaitForAll({{subject, "ready"}}); !ready)
        return ready << "\n" << button << " was never ready";
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (auto c = Click(at); !c) return c;
        if (WaitUntil(done, kClickPatience)) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pressing " << button << " did nothing\n" << Log();
}

struct Rgb {
    int r, g, b;
};
bool Near(Rgb c, Rgb want, int tolerance);

class Picture {
public:
    explicit Picture(std::shared_ptr<engine::Texture> t) : t_(std::move(t)) {}
    // Row 0 is the top of the window.
    Rgb At(int x, int yTop) const;
    // Share of the pixels in a box that pass `test`.
    template <class F>
    double Share(int x0, int y0, int x1, int y1, F test) const {
        int hit = 0, all = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                ++all;
                hit += test(At(x, y)) ? 1 : 0;
            }
        return all ? static_cast<double>(hit) / all : 0;
    }
    size_t DistinctColours() const;
    int width() const;
    int height() const;

private:
    std::shared_ptr<engine::Texture> t_;
};

}  // namespace testing_support
