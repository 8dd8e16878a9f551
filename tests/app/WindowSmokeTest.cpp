// Starts the real game window on a private X server, plays from the splash
// through the menu into the gameplay scene with synthetic clicks, and checks
// pictures of the window: the HUD while driving, the fail panel of a level
// whose time ran out, and the splash drawn through OpenGL ES. Every step waits
// for the game to say what is on screen (its "scene:", "panel:" and
// "button:" lines), never for a length of time.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kPlayButton = "MenuCanvas/MainPanel/PlayButton";
constexpr const char* kOkButton = "HUD/ObjectivePanel/OkButton";
constexpr const char* kEngineButton = "HUD/EngineControls/EngineButton";
constexpr const char* kAccelerator = "HUD/VehicleControls/Accelerator";
constexpr const char* kLeftButton = "HUD/VehicleControls/ControlType_Buttons/Left";
constexpr const char* kRestartButton = "HUD/FailPanel/Normal_FailBtns/RestartButton";

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// A child process this test started; stopped by its own pid when the object goes.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    // argv[0] is looked up on PATH; `env` entries "NAME=value" replace the parent's.
    // stdout and stderr go to `output` when given. Open descriptors are inherited.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
               const fs::path& output = {}) {
        std::vector<std::string> envStrings;
        for (char** e = environ; *e; ++e) {
            std::string s = *e;
            bool replaced = false;
            for (const auto& mine : env)
                if (s.substr(0, s.find('=') + 1) == mine.substr(0, mine.find('=') + 1))
                    replaced = true;
            if (!replaced) envStrings.push_back(s);
        }
        envStrings.insert(envStrings.end(), env.begin(), env.end());
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        exitCode_ = -1;
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            if (!output.empty()) {
                int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0) {
                    ::dup2(fd, 1);
                    ::dup2(fd, 2);
                    ::close(fd);
                }
            }
            ::execvpe(args[0], args.data(), envp.data());
            ::_exit(127);
        }
        return true;
    }
    // Whether the child has ended; reaps it and keeps its exit code.
    bool Ended() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }
    // Waits up to `seconds` for the child to end; returns its exit code or -1.
    int Wait(double seconds) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!Ended()) {
            if (Clock::now() > end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return exitCode_;
    }
    // Asks the child to end, as a desktop does when it closes a program.
    void Terminate() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        if (Wait(5) < 0 && pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
};

// How long any one step may take before the test gives up. The steps wait on
// what the game prints, never on a length of time: this bound is only reached
// when the game hangs, so it is generous enough for a loaded machine and a
// sanitizer build.
constexpr double kPatience = 120;
// How long a click may go without effect before it is taken for lost and
// given again.
constexpr double kClickPatience = 30;

// Runs a short helper command to its end.
int RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const fs::path& output) {
    Child c;
    if (!c.Start(argv, env, output)) return -1;
    int code = c.Wait(kPatience);
    c.Stop();
    return code;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> ReadLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What the game last said about `subject` ("button: HUD/OkButton" gives
// "ready" or "gone"), or "" when it said nothing yet.
std::string LastState(const std::vector<std::string>& lines, const std::string& subject) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->size() > subject.size() + 1 && it->starts_with(subject + " ") &&
            it->find(' ', subject.size() + 1) == std::string::npos)
            return it->substr(subject.size() + 1);
    return "";
}

// Where the layout puts an element on a 1280 x 720 window, in window pixels
// from the top-left (what xdotool and image rows use).
struct Place {
    engine::Rect rect;  // lower-left origin, as the engine lays out
    int X(float fx) const { return static_cast<int>(rect.x + rect.width * fx); }
    int Y(float fy) const { return kHeight - 1 - static_cast<int>(rect.y + rect.height * fy); }
};

class WindowSmokeTest : public testing_support::GameFixture {
protected:
    Place Layout(const std::string& scene, const std::string& path) {
        engine::Screen::SetSize(kWidth, kHeight);
        Load(scene);
        return Placed(path);
    }
    // Where an element of the loaded scene sits once shown ("Root/Child/..."):
    // it and its parents are switched on, and `settle` frames let appear
    // animations finish.
    Place Placed(const std::string& path, int settle = 0) {
        engine::GameObject* go = Reveal(path);
        if (settle > 0) Frames(settle);
        EXPECT_NE(go, nullptr) << path;
        auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        EXPECT_NE(rt, nullptr) << path;
        return {rt ? rt->ScreenRect() : engine::Rect{}};
    }
    // Finds an object even when it or a parent is hidden, and shows the chain.
    static engine::GameObject* Reveal(const std::string& path) {
        size_t slash = path.find('/');
        engine::GameObject* go = engine::GameObject::Find(path.substr(0, slash));
        if (go && slash != std::string::npos) go = go->transform().Find(path.substr(slash + 1));
        for (engine::GameObject* o = go; o; o = o->transform().parent()) o->SetActive(true);
        return go;
    }

    bool ToolsMissing(std::string* which) {
        for (const char* tool : {"Xvfb", "xdotool", "import"})
            if (!OnPath(tool)) {
                *which = tool;
                return true;
            }
        return false;
    }

    // A private X server on a free display: it writes the number it took to a pipe.
    ::testing::AssertionResult StartX() {
        int fds[2];
        if (::pipe(fds) != 0) return ::testing::AssertionFailure() << "no pipe";
        bool started = xvfb_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                    "1280x720x24", "-nolisten", "tcp"},
                                   {}, data_.path() / "xvfb.log");
        ::close(fds[1]);
        std::string display;
        pollfd pfd{fds[0], POLLIN, 0};
        auto xEnd = Clock::now() + std::chrono::duration<double>(kPatience);
        while (started && display.find('\n') == std::string::npos && Clock::now() < xEnd) {
            if (::poll(&pfd, 1, 200) > 0) {
                char buf[32];
                ssize_t n = ::read(fds[0], buf, sizeof buf);
                if (n <= 0) break;
                display.append(buf, static_cast<size_t>(n));
            }
        }
        ::close(fds[0]);
        if (display.find('\n') == std::string::npos)
            return ::testing::AssertionFailure()
                   << "Xvfb did not start: " << ReadFile(data_.path() / "xvfb.log");
        display_ = ":" + display.substr(0, display.find('\n'));
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        // The GL driver's own allocations are not ours to chase (see the stack notes).
        env_ = {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                "LIBGL_ALWAYS_SOFTWARE=1",
                "ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "detect_leaks=0"};
        return ::testing::AssertionSuccess();
    }

    // Starts the game as a player does and finds its window.
    ::testing::AssertionResult StartGame(const std::string& tag,
                                         const std::vector<std::string>& extra = {}) {
        log_ = data_.path() / ("kerbside-" + tag + ".log");
        std::vector<std::string> argv = {KERBSIDE_BINARY,
                                         "--data-dir",
                                         (data_.path() / ("save-" + tag)).string(),
                                         "--width",
                                         "1280",
                                         "--height",
                                         "720"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        if (!game_.Start(argv, env_, log_)) return ::testing::AssertionFailure() << "no fork";
        if (auto splash = WaitFor("scene: Splash"); !splash) return splash;
        fs::path xlog = data_.path() / "xdotool.log";
        if (RunTool({"xdotool", "search", "--sync", "--name", "Kerbside"}, env_, xlog) != 0)
            return ::testing::AssertionFailure() << ReadFile(xlog);
        wid_ = ReadFile(xlog);
        wid_ = wid_.substr(0, wid_.find('\n'));
        return ::testing::AssertionSuccess();
    }

    // Waits until `done(lines)` holds for the game's output so far. Fails when
    // the game ended first, or when kPatience is up.
    template <class F>
    ::testing::AssertionResult WaitUntil(F done, double seconds = kPatience) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            bool ended = game_.Ended();
            if (done(ReadLines(log_))) return ::testing::AssertionSuccess();
            if (ended) return ::testing::AssertionFailure() << "the game ended\n" << ReadFile(log_);
            if (Clock::now() > end)
                return ::testing::AssertionFailure() << "gave up waiting\n" << ReadFile(log_);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ::testing::AssertionResult WaitFor(const std::string& line) {
        return WaitUntil([&](const std::vector<std::string>& lines) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        });
    }
    // Until every one of these is in the given state ("button: X", "ready").
    ::testing::AssertionResult WaitForAll(
        const std::vector<std::pair<std::string, std::string>>& states) {
        return WaitUntil([&](const std::vector<std::string>& lines) {
            return std::all_of(states.begin(), states.end(), [&](const auto& s) {
                return LastState(lines, s.first) == s.second;
            });
        });
    }

    // Presses a button once the game says it takes presses, and waits until it
    // has gone (what every button this test presses does). A click the window
    // never got is given again while the button is still there.
    ::testing::AssertionResult Press(const Place& at, const std::string& button) {
        std::string subject = "button: " + button;
        if (auto ready = WaitForAll({{subject, "ready"}}); !ready)
            return ready << "\n" << button << " was never ready";
        for (int attempt = 0; attempt < 3; ++attempt) {
            RunTool({"xdotool", "mousemove", "--window", wid_, std::to_string(at.X(0.5f)),
                     std::to_string(at.Y(0.5f)), "click", "1"},
                    env_, data_.path() / "click.log");
            if (WaitUntil([&](const auto& lines) { return LastState(lines, subject) != "ready"; },
                          kClickPatience))
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "pressing " << button << " did nothing\n"
                                             << ReadFile(log_);
    }

    // The window as the X server shows it now, into a PNG.
    ::testing::AssertionResult Capture(const fs::path& png) {
        fs::remove(png);
        fs::path out = data_.path() / "import.log";
        if (RunTool({"import", "-window", wid_, "PNG24:" + png.string()}, env_, out) != 0 ||
            !fs::exists(png))
            return ::testing::AssertionFailure() << "no capture: " << ReadFile(out);
        return ::testing::AssertionSuccess();
    }

    // Closes the game as the desktop would; it must end cleanly and keep the
    // saved progress.
    ::testing::AssertionResult Quit() {
        game_.Terminate();
        int code = game_.Wait(kPatience);
        if (code != 0)
            return ::testing::AssertionFailure() << "exit code " << code << "\n" << ReadFile(log_);
        if (ReadFile(log_).find("kerbside: saved progress in") == std::string::npos)
            return ::testing::AssertionFailure() << "no clean end\n" << ReadFile(log_);
        return ::testing::AssertionSuccess();
    }

    Child xvfb_, game_;
    std::string display_, wid_;
    std::vector<std::string> env_;
    fs::path log_;
    Place play_;
};

struct Rgb {
    int r, g, b;
};

// The HUD's colours, as the gameplay scene sets them.
constexpr Rgb kGlass{18, 33, 51}, kSteerBlue{63, 134, 200}, kPedalGreen{69, 168, 92};

bool Near(Rgb c, Rgb want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

class Picture {
public:
    explicit Picture(std::shared_ptr<engine::Texture> t) : t_(std::move(t)) {}
    // Row 0 is the top of the window.
    Rgb At(int x, int yTop) const {
        int y = t_->height() - 1 - yTop;
        size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(t_->width()) + static_cast<size_t>(x)) *
            4;
        const auto& p = t_->pixels();
        return {p[i], p[i + 1], p[i + 2]};
    }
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
    size_t DistinctColours() const {
        std::set<int> seen;
        for (int y = 0; y < t_->height(); y += 3)
            for (int x = 0; x < t_->width(); x += 3) {
                Rgb c = At(x, y);
                seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
            }
        return seen.size();
    }

private:
    std::shared_ptr<engine::Texture> t_;
};

TEST_F(WindowSmokeTest, PlaysFromTheSplashThroughTheMenuIntoTheCity) {
    std::string missing;
    if (ToolsMissing(&missing))
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";

    // Where the buttons and panels sit, from the game's own layout.
    play_ = Layout("Menu", kPlayButton);
    Place cash = Layout("GamePlay", "HUD/CashText");
    Place speed = Placed("HUD/SpeedMeterPanel");
    Place left = Placed(kLeftButton);
    Place pedal = Placed(kAccelerator);
    Place clock = Placed("HUD/TimerPanel");
    Place ok = Placed(kOkButton, 60);
    Place start = Placed(kEngineButton);
    engine_.reset();
    ASSERT_TRUE(StartX());

    // Menu, PLAY, the objective confirmed, the engine started: the player has
    // the controls, and the picture is taken.
    fs::path shot = fs::path(KERBSIDE_BINARY).parent_path().parent_path() / "window-smoke.png";
    ASSERT_TRUE(StartGame("play"));
    ASSERT_TRUE(Press(play_, kPlayButton));
    ASSERT_TRUE(WaitFor("scene: GamePlay"));
    ASSERT_TRUE(Press(ok, kOkButton));
    ASSERT_TRUE(Press(start, kEngineButton));
    ASSERT_TRUE(WaitForAll({{std::string("button: ") + kAccelerator, "ready"},
                            {std::string("button: ") + kLeftButton, "ready"},
                            {"panel: HUD/SpeedMeterPanel", "shown"},
                            {"panel: HUD/TimerPanel", "shown"},
                            {"screen:", "clear"}}));
    ASSERT_TRUE(Capture(shot));
    EXPECT_TRUE(Quit());

    // The same shaders must build for OpenGL ES 3.0, what phones have: the
    // splash drawn through an ES context shows its yellow title. The game's
    // own screenshot is taken of the first frame the splash is drawn.
    fs::path esShot = data_.path() / "splash-es.png";
    fs::path esLog = data_.path() / "kerbside-es.log";
    Child es;
    ASSERT_TRUE(
        es.Start({KERBSIDE_BINARY, "--gles", "--data-dir", (data_.path() / "save-es").string(),
                  "--screenshot", esShot.string(), "--after-scene", "Splash", "--after", "0"},
                 env_, esLog));
    EXPECT_EQ(es.Wait(kPatience), 0) << ReadFile(esLog);
    xvfb_.Stop();
    std::string esError;
    auto esTexture = engine::Texture::Load(esShot.string(), "es", &esError);
    ASSERT_TRUE(esTexture) << esError << "\n" << ReadFile(esLog);
    EXPECT_NE(ReadFile(esLog).find("OpenGL ES"), std::string::npos) << ReadFile(esLog);
    // Taken in the splash, before the menu came.
    EXPECT_NE(ReadFile(esLog).find("scene: Splash\n"), std::string::npos) << ReadFile(esLog);
    EXPECT_EQ(ReadFile(esLog).find("scene: Menu"), std::string::npos) << ReadFile(esLog);
    double title = Picture(esTexture).Share(
        440, 300, 840, 420, [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 90; });
    EXPECT_GT(title, 0.05) << "no splash title through OpenGL ES";

    std::string error;
    auto texture = engine::Texture::Load(shot.string(), "shot", &error);
    ASSERT_TRUE(texture) << error;
    ASSERT_EQ(texture->width(), kWidth);
    ASSERT_EQ(texture->height(), kHeight);
    Picture pic(texture);
    EXPECT_GT(pic.DistinctColours(), 40u) << "a blank or flat screenshot";
    // Sky above the road ahead, asphalt along the bottom of the picture.
    // (just under the clock, which now runs at the top middle).
    double sky = pic.Share(600, 95, 680, 130, [](Rgb c) { return c.b > c.r + 15 && c.b > 150; });
    EXPECT_GT(sky, 0.6) << "no sky at the top";
    double road = pic.Share(0, 560, kWidth, kHeight, [](Rgb c) {
        return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 16 && c.r > 45 && c.r < 125;
    });
    EXPECT_GT(road, 0.1) << "no road at the bottom";
    // The cash panel where the layout puts it: dark glass with the yellow amount on it.
    Rgb panel = pic.At(cash.X(0.04f), cash.Y(0.5f));
    EXPECT_LT(panel.r, 90);
    EXPECT_LT(panel.g, 100);
    EXPECT_LT(panel.b, 120);
    double digits = pic.Share(cash.X(0), cash.Y(1), cash.X(1), cash.Y(0),
                              [](Rgb c) { return c.r > 180 && c.g > 140 && c.b < 110; });
    EXPECT_GT(digits, 0.01) << "no cash amount in the panel";

    // The speed gauge top left: the same dark glass, with its yellow reading.
    EXPECT_TRUE(Near(pic.At(speed.X(0.05f), speed.Y(0.5f)), kGlass, 30)) << "no speed gauge";
    double reading = pic.Share(speed.X(0), speed.Y(0.6f), speed.X(1), speed.Y(0),
                               [](Rgb c) { return c.r > 180 && c.g > 140 && c.b < 110; });
    EXPECT_GT(reading, 0.01) << "no speed reading in the gauge";
    // The level's clock top middle, counting down from 03:00.
    EXPECT_TRUE(Near(pic.At(clock.X(0.05f), clock.Y(0.5f)), kGlass, 30)) << "no clock";
    // After the engine start: the blue steering button bottom left with its white
    // arrow, the green accelerator bottom right.
    EXPECT_TRUE(Near(pic.At(left.X(0.12f), left.Y(0.5f)), kSteerBlue, 30))
        << "no steering button where the layout puts it";
    double arrow = pic.Share(left.X(0), left.Y(1), left.X(1), left.Y(0),
                             [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; });
    EXPECT_GT(arrow, 0.01) << "no arrow on the steering button";
    EXPECT_TRUE(Near(pic.At(pedal.X(0.5f), pedal.Y(0.12f)), kPedalGreen, 35))
        << "no accelerator where the layout puts it";
}

// A level whose time runs out ends on the fail panel with its reason and the
// normal buttons. The game runs on a copy of its data where Career level 1
// allows two seconds: they run out during the intro.
TEST_F(WindowSmokeTest, ShowsTheFailPanelWhenTheTimeRunsOut) {
    std::string missing;
    if (ToolsMissing(&missing))
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    play_ = Layout("Menu", kPlayButton);
    Layout("GamePlay", "HUD/FailPanel");
    // Shown and left to finish popping up, so the rectangles are the final ones.
    Place panel = Placed("HUD/FailPanel", 60);
    Place reason = Placed("HUD/FailPanel/FailReason_OutOfTime");
    Place restart = Placed(kRestartButton);
    engine_.reset();

    fs::path assets = data_.path() / "assets";
    fs::copy(KERBSIDE_ASSET_DIR, assets, fs::copy_options::recursive);
    fs::path level = assets / "templates" / "levels" / "career" / "LevelCareer01.json";
    std::string text = ReadFile(level);
    size_t at = text.find("\"Minutes\": 3, \"Seconds\": 0");
    ASSERT_NE(at, std::string::npos) << "Career level 1 no longer has a 3:00 limit";
    text.replace(at, std::string("\"Minutes\": 3, \"Seconds\": 0").size(),
                 "\"Minutes\": 0, \"Seconds\": 2");
    std::ofstream(level) << text;

    ASSERT_TRUE(StartX());
    fs::path shot = fs::path(KERBSIDE_BINARY).parent_path().parent_path() / "window-fail.png";
    ASSERT_TRUE(StartGame("fail", {"--assets", assets.string()}));
    ASSERT_TRUE(Press(play_, kPlayButton));
    // Nothing more is pressed: the two seconds run out while the intro flies.
    // The fail animation ends with a fade: the picture is taken once it is over.
    ASSERT_TRUE(WaitForAll({{"panel: HUD/FailPanel", "shown"},
                            {std::string("button: ") + kRestartButton, "ready"},
                            {"screen:", "clear"}}));
    ASSERT_TRUE(Capture(shot));
    EXPECT_TRUE(Quit());
    xvfb_.Stop();

    std::string error;
    auto texture = engine::Texture::Load(shot.string(), "fail", &error);
    ASSERT_TRUE(texture) << error;
    Picture pic(texture);
    // The cream panel in the middle of the screen, over the city.
    double cream = pic.Share(panel.X(0.05f), panel.Y(0.95f), panel.X(0.95f), panel.Y(0.05f),
                             [](Rgb c) { return c.r > 225 && c.g > 220 && c.b > 210; });
    EXPECT_GT(cream, 0.4) << "no fail panel\n" << ReadFile(log_);
    // Its reason line (red text on the cream) and the yellow restart button.
    double ink = pic.Share(reason.X(0), reason.Y(1), reason.X(1), reason.Y(0),
                           [](Rgb c) { return c.r > 150 && c.g < 130 && c.b < 110; });
    EXPECT_GT(ink, 0.01) << "no reason on the fail panel";
    EXPECT_TRUE(Near(pic.At(restart.X(0.1f), restart.Y(0.5f)), Rgb{0xf4, 0xbf, 0x2f}, 30))
        << "no restart button";
    EXPECT_NE(ReadFile(log_).find("level running: LevelCareer01"), std::string::npos);
}

// Every label of the HUD fits its box, on the reference window and on a wide phone.
TEST_F(WindowSmokeTest, HudLabelsFitTheirBoxes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        engine::Screen::SetSize(w, h);
        Load("GamePlay");
        engine::GameObject* hud = engine::GameObject::Find("HUD");
        ASSERT_NE(hud, nullptr);
        auto texts = hud->GetComponentsInChildren<engine::Text>(true);
        ASSERT_GT(texts.size(), 20u);
        // Hidden panels are laid out only when shown.
        for (engine::Text* t : texts) Reveal(t->gameObject()->Path());
        for (engine::Text* t : texts) {
            std::string where =
                t->gameObject()->Path() + " at " + std::to_string(w) + "x" + std::to_string(h);
            auto* rt = t->gameObject()->GetComponent<engine::RectTransform>();
            ASSERT_NE(rt, nullptr) << where;
            if (t->text.empty()) continue;
            engine::Rect box = rt->rect();
            // A zero width would mean no font was measured and nothing checked.
            EXPECT_GT(t->preferredWidth(), 0.0f) << where;
            EXPECT_LE(t->preferredWidth(), box.width) << where << ": \"" << t->text << "\"";
            EXPECT_LE(t->preferredHeight(), box.height) << where << ": \"" << t->text << "\"";
        }
    }
}

// Career level 1 played through to its end by the autopilot, in the window, as
// a player would: OK, START, the drive to the stop, the passengers walking to
// the door and boarding, the drive to the drop, the complete panel. Pictures
// of the boarding and of the panel; the save holds the reward and the unlock.
TEST_F(WindowSmokeTest, CareerLevelOneIsPlayedToTheCompletePanelByTheAutopilot) {
    std::string missing;
    if (ToolsMissing(&missing))
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    Layout("GamePlay", "HUD/CompletePanel");
    Place panel = Placed("HUD/CompletePanel", 60);
    Place left = Placed(kLeftButton);
    engine_.reset();

    ASSERT_TRUE(StartX());
    fs::path build = fs::path(KERBSIDE_BINARY).parent_path().parent_path();
    fs::path boarding = build / "window-boarding.png", complete = build / "window-complete.png";
    ASSERT_TRUE(StartGame("autoplay", {"--autoplay", "--mode", "0", "--level", "1"}));
    ASSERT_TRUE(WaitFor("autoplay: driving to ElmGrove"));
    // The stop has taken the bus: the boarding cut-scene, once its fade is over.
    ASSERT_TRUE(WaitFor("autoplay: boarding"));
    ASSERT_TRUE(WaitForAll({{"screen:", "clear"}}));
    ASSERT_TRUE(Capture(boarding));
    ASSERT_TRUE(WaitFor("autoplay: getting down"));
    ASSERT_TRUE(WaitFor("autoplay: complete"));
    ASSERT_TRUE(WaitForAll({{"panel: HUD/CompletePanel", "shown"}, {"screen:", "clear"}}));
    ASSERT_TRUE(Capture(complete));
    EXPECT_TRUE(Quit());
    xvfb_.Stop();

    // One result line, complete, with the reward paid.
    std::string line;
    for (const std::string& l : ReadLines(log_))
        if (l.rfind("{\"mode\":0,\"level\":1,", 0) == 0) line = l;
    ASSERT_FALSE(line.empty()) << ReadFile(log_);
    auto result = nlohmann::json::parse(line);
    EXPECT_EQ(result["result"], "complete") << line;
    EXPECT_GE(result["stars"].get<int>(), 1);
    EXPECT_EQ(result["unlocked"].get<int>(), 2);
    EXPECT_EQ(result["cash_after"].get<int>() - result["cash_before"].get<int>(),
              result["reward"].get<int>());

    std::string error;
    auto board = engine::Texture::Load(boarding.string(), "boarding", &error);
    ASSERT_TRUE(board) << error;
    Picture boardPic(board);
    EXPECT_GT(boardPic.DistinctColours(), 40u) << "a blank or flat boarding picture";
    // The cut-scene covers the driving controls: no blue steering button.
    EXPECT_FALSE(Near(boardPic.At(left.X(0.12f), left.Y(0.5f)), kSteerBlue, 30))
        << "the driving controls are still on screen during the boarding";
    auto done = engine::Texture::Load(complete.string(), "complete", &error);
    ASSERT_TRUE(done) << error;
    Picture donePic(done);
    double cream = donePic.Share(panel.X(0.05f), panel.Y(0.95f), panel.X(0.95f), panel.Y(0.05f),
                                 [](Rgb c) { return c.r > 225 && c.g > 220 && c.b > 210; });
    EXPECT_GT(cream, 0.3) << "no complete panel";
    // The stars earned shine yellow in the panel's top part.
    double gold = donePic.Share(panel.X(0.3f), panel.Y(0.9f), panel.X(0.7f), panel.Y(0.7f),
                                [](Rgb c) { return c.r > 220 && c.g > 170 && c.b < 90; });
    EXPECT_GT(gold, 0.02) << "no stars on the complete panel";

    // The save: level 2 unlocked, the reward in the cash.
    fs::path saveLog = data_.path() / "save-show.log";
    Child show;
    ASSERT_TRUE(show.Start(
        {KERBSIDE_BINARY, "save", "show", "--data-dir", (data_.path() / "save-autoplay").string()},
        env_, saveLog));
    ASSERT_EQ(show.Wait(kPatience), 0) << ReadFile(saveLog);
    std::string saves = ReadFile(saveLog);
    EXPECT_NE(saves.find("LevelsPrefs int 2\n"), std::string::npos) << saves;
    EXPECT_NE(saves.find("CashPrefs int " + std::to_string(result["cash_after"].get<int>()) + "\n"),
              std::string::npos)
        << saves;
}

// The city as a player sees it from three places: the terminal, a junction
// and a car park's entrance. Each picture shows the road with its markings,
// the raised pavement behind its kerb, buildings, and the path indicator's
// chevrons leading on.
TEST_F(WindowSmokeTest, TheCityIsDrawnAtTheTerminalAJunctionAndACarPark) {
    std::string missing;
    if (ToolsMissing(&missing))
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    play_ = Layout("Menu", kPlayButton);
    Layout("GamePlay", "HUD/CashText");
    Place ok = Placed(kOkButton, 60);
    Place start = Placed(kEngineButton);
    engine_.reset();
    ASSERT_TRUE(StartX());
    fs::path build = fs::path(KERBSIDE_BINARY).parent_path().parent_path();
    struct View {
        const char* tag;
        const char* place;
    };
    for (View v : {View{"terminal", "BusTerminal/bay1"}, View{"junction", "E4"},
                   View{"carpark", "ParkingHarbour/entry"}}) {
        SCOPED_TRACE(v.tag);
        fs::path shot = build / (std::string("window-city-") + v.tag + ".png");
        ASSERT_TRUE(StartGame(v.tag, {"--start-at", v.place}));
        ASSERT_TRUE(Press(play_, kPlayButton));
        ASSERT_TRUE(Press(ok, kOkButton));
        ASSERT_TRUE(Press(start, kEngineButton));
        ASSERT_TRUE(
            WaitForAll({{std::string("button: ") + kAccelerator, "ready"}, {"screen:", "clear"}}));
        ASSERT_TRUE(Capture(shot));
        EXPECT_TRUE(Quit());

        std::string error;
        auto texture = engine::Texture::Load(shot.string(), v.tag, &error);
        ASSERT_TRUE(texture) << error;
        Picture pic(texture);
        EXPECT_GT(pic.DistinctColours(), 60u) << "a blank or flat picture";
        // The lower middle of the view: the road, dark grey asphalt.
        double asphalt = pic.Share(440, 560, 840, 700, [](Rgb c) {
            return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 16 && c.r > 50 && c.r < 120;
        });
        EXPECT_GT(asphalt, 0.15) << "no road under the bus";
        // Pavements and kerbs: light stone beside the road, grey in shade,
        // near white in the sun.
        double stone = pic.Share(0, 300, 1280, 720, [](Rgb c) {
            return std::abs(c.r - c.g) < 10 && std::abs(c.g - c.b) < 14 && c.r > 150;
        });
        EXPECT_GT(stone, 0.02) << "no pavement or kerb in view";
        // Buildings: neither sky nor grey in the upper half.
        double walls = pic.Share(0, 90, 1280, 360, [](Rgb c) {
            bool sky = c.b > c.r + 15 && c.b > 150;
            bool grey = std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12;
            return !sky && !grey;
        });
        EXPECT_GT(walls, 0.1) << "no buildings in view";
        // The path indicator: its bright yellow chevrons on the road ahead of
        // the bus (the bus's own yellow is darker and more orange).
        double chevrons = pic.Share(490, 235, 790, 305, [](Rgb c) {
            return c.r >= 240 && c.g >= 195 && c.g <= 215 && c.b < 60;
        });
        EXPECT_GT(chevrons, 0.0008) << "no path indicator in view";
    }
    xvfb_.Stop();
}

}  // namespace
