/*
 * Runs the built game in a window on a virtual X display and drives it from outside with xdotool
 * and import. StartX comes first, because it fills the environment that the game and the tools run
 * with; StartGame then finds the window id that Click, Key and Capture need. Progress is followed
 * through the lines the game logs, and Quit checks how it ended. Layout loads a scene in the
 * test's own process to work out where to click, and Picture reads colours from a texture.
 */
#include "support/WindowTest.h"

#include <algorithm>
#include <set>

#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

namespace fs = std::filesystem;

Place WindowTest::Layout(const std::string& scene, const std::string& path) {
    engine::Screen::SetSize(Place::kWidth, Place::kHeight);
    Load(scene);
    return Placed(path);
}

Place WindowTest::Placed(const std::string& path, int settle) {
    engine::GameObject* go = Reveal(path);
    // The frames come after Reveal, so elements just made active have time to take their place.
    if (settle > 0) Frames(settle);
    EXPECT_NE(go, nullptr) << path;
    auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    EXPECT_NE(rt, nullptr) << path;
    // The EXPECTs don't stop the test, so a missing element yields a default rectangle instead of
    // a null access.
    return {rt ? rt->ScreenRect() : engine::Rect{}};
}

engine::GameObject* WindowTest::Reveal(const std::string& path) {
    // "Canvas/Menu/Play" finds the root "Canvas", then "Menu/Play" below it; a path without a
    // slash is the root alone.
    size_t slash = path.find('/');
    engine::GameObject* go = engine::GameObject::Find(path.substr(0, slash));
    if (go && slash != std::string::npos) go = go->transform().Find(path.substr(slash + 1));
    // An object shows only while its ancestors are active too, so the whole chain is switched on.
    for (engine::GameObject* o = go; o; o = o->transform().parent()) o->SetActive(true);
    return go;
}

bool WindowTest::ToolsMissing(std::string* which) {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        if (!OnPath(tool)) {
            *which = tool;
            return true;
        }
    return false;
}

::testing::AssertionResult WindowTest::StartX() {
    std::string error;
    if (xvfb_.Start(data_.path() / "xvfb.log", &error, kPatience).empty())
        return ::testing::AssertionFailure() << error;
    env_ = xvfb_.GameEnvironment();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WindowTest::StartGame(const std::string& tag,
                                                 const std::vector<std::string>& extra) {
    log_ = data_.path() / ("kerbside-" + tag + ".log");
    std::vector<std::string> argv = {
        KERBSIDE_BINARY, "--data-dir", SaveDir(tag).string(), "--width", "1280", "--height", "720"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    if (!game_.Start(argv, env_, log_)) return ::testing::AssertionFailure() << "no fork";
    if (auto splash = WaitFor("scene: Splash"); !splash) return splash;
    fs::path xlog = data_.path() / "xdotool.log";
    if (RunTool({"xdotool", "search", "--sync", "--name", "Kerbside"}, env_, xlog, kPatience) != 0)
        return ::testing::AssertionFailure() << ReadFile(xlog);
    // With --sync the search blocks until a matching window exists; it prints one id a line, and
    // the first is kept.
    wid_ = ReadFile(xlog);
    wid_ = wid_.substr(0, wid_.find('\n'));
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WindowTest::WaitFor(const std::string& line) {
    return WaitUntil([&](const std::vector<std::string>& lines) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    });
}

::testing::AssertionResult WindowTest::WaitForAll(
    const std::vector<std::pair<std::string, std::string>>& states) {
    return WaitUntil([&](const std::vector<std::string>& lines) {
        // The subjects must all have their wanted states in the same reading of the log; matches
        // at different times don't count.
        return std::all_of(states.begin(), states.end(),
                           [&](const auto& s) { return LastState(lines, s.first) == s.second; });
    });
}

::testing::AssertionResult WindowTest::Click(const Place& at) {
    if (RunTool({"xdotool", "mousemove", "--window", wid_, std::to_string(at.X(0.5f)),
                 std::to_string(at.Y(0.5f)), "click", "1"},
                env_, data_.path() / "click.log", kPatience) != 0)
        return ::testing::AssertionFailure() << "xdotool: " << ReadFile(data_.path() / "click.log");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WindowTest::Press(const Place& at, const std::string& button) {
    std::string subject = "button: " + button;
    // The press counts as taken once the button's last state is no longer "ready".
    return PressUntil(at, button,
                      [&](const auto& lines) { return LastState(lines, subject) != "ready"; });
}

::testing::AssertionResult WindowTest::Key(const std::string& key) {
    if (RunTool({"xdotool", "key", "--window", wid_, key}, env_, data_.path() / "key.log",
                kPatience) != 0)
        return ::testing::AssertionFailure() << "xdotool: " << ReadFile(data_.path() / "key.log");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WindowTest::Capture(const fs::path& png) {
    // With an old picture removed, the exists check below proves that this run wrote one.
    fs::remove(png);
    fs::path out = data_.path() / "import.log";
    if (RunTool({"import", "-window", wid_, "PNG24:" + png.string()}, env_, out, kPatience) != 0 ||
        !fs::exists(png))
        return ::testing::AssertionFailure() << "no capture: " << ReadFile(out);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WindowTest::Quit() {
    game_.Terminate();
    int code = game_.Wait(kPatience);
    // A clean end needs both exit code 0 and the log line about saved progress.
    if (code != 0) return ::testing::AssertionFailure() << "exit code " << code << "\n" << Log();
    if (Log().find("kerbside: saved progress in") == std::string::npos)
        return ::testing::AssertionFailure() << "no clean end\n" << Log();
    return ::testing::AssertionSuccess();
}

std::string WindowTest::SaveShow(const std::string& tag) {
    fs::path out = data_.path() / ("save-show-" + tag + ".txt");
    int code = RunTool({KERBSIDE_BINARY, "save", "show", "--data-dir", SaveDir(tag).string()}, {},
                       out, kPatience);
    std::string text = ReadFile(out);
    EXPECT_EQ(code, 0) << text;
    return text;
}

fs::path WindowTest::ShotPath(const std::string& name) {
    // The picture goes one folder above the binary's own: for /b/bin/game, a.png becomes /b/a.png.
    return fs::path(KERBSIDE_BINARY).parent_path().parent_path() / name;
}

bool Near(Rgb c, Rgb want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

Rgb Picture::At(int x, int yTop) const {
    // Rows are stored from the bottom up: at height 720, yTop 0 is row 719. Both x and yTop must
    // lie inside the picture.
    int y = t_->height() - 1 - yTop;
    size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(t_->width()) + static_cast<size_t>(x)) * 4;
    const auto& p = t_->pixels();
    return {p[i], p[i + 1], p[i + 2]};
}

size_t Picture::DistinctColours() const {
    std::set<int> seen;
    for (int y = 0; y < t_->height(); y += 3)
        for (int x = 0; x < t_->width(); x += 3) {
            Rgb c = At(x, y);
            // Four bits a channel are kept, so shades within the same step of 16 count as one:
            // (200, 100, 50) becomes 12, 6, 3, or 0xC63. Sampling every third pixel each way reads
            // about a ninth of the picture.
            seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    return seen.size();
}

int Picture::width() const {
    return t_->width();
}
int Picture::height() const {
    return t_->height();
}

}  // namespace testing_support
