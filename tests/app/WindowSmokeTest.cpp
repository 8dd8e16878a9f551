// Starts the real game window on a private X server, plays from the splash
// through the menu into the gameplay scene with synthetic clicks, and checks
// the screenshot the game writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // Waits up to `seconds` for the child to end; returns its exit code or -1.
    int Wait(double seconds) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (pid_ > 0) {
            int status = 0;
            pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() > end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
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
    bool Running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// Runs a short helper command to its end.
int RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const fs::path& output) {
    Child c;
    if (!c.Start(argv, env, output)) return -1;
    int code = c.Wait(15);
    c.Stop();
    return code;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WaitForText(const fs::path& file, const std::string& text, double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (ReadFile(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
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
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";

    // Where the play button and the cash display sit, from the game's own layout.
    Place play = Layout("Menu", "MenuCanvas/MainPanel/PlayButton");
    Place cash = Layout("GamePlay", "HUD/CashText");
    Place speed = Placed("HUD/SpeedMeterPanel");
    Place pause = Placed("HUD/PauseButton");
    Place left = Placed("HUD/VehicleControls/ControlType_Buttons/Left");
    Place pedal = Placed("HUD/VehicleControls/Accelerator");
    Place resume = Placed("HUD/PausePanel/ResumeButton", 60);
    engine_.reset();

    // A private X server on a free display: it writes the number it took to a pipe.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    Child xvfb;
    ASSERT_TRUE(xvfb.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                            "1280x720x24", "-nolisten", "tcp"},
                           {}, data_.path() / "xvfb.log"));
    ::close(fds[1]);
    std::string display;
    pollfd pfd{fds[0], POLLIN, 0};
    auto xEnd = Clock::now() + std::chrono::seconds(15);
    while (display.find('\n') == std::string::npos && Clock::now() < xEnd) {
        if (::poll(&pfd, 1, 200) > 0) {
            char buf[32];
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            display.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fds[0]);
    ASSERT_NE(display.find('\n'), std::string::npos)
        << "Xvfb did not start: " << ReadFile(data_.path() / "xvfb.log");
    display = ":" + display.substr(0, display.find('\n'));

    // The game, as a player starts it, plus a screenshot 4 s after the city opened.
    fs::path shot = fs::path(KERBSIDE_BINARY).parent_path().parent_path() / "window-smoke.png";
    fs::remove(shot);
    fs::path log = data_.path() / "kerbside.log";
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    // The GL driver's own allocations are not ours to chase (see the stack notes).
    std::vector<std::string> env = {
        "DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
        "LIBGL_ALWAYS_SOFTWARE=1",
        "ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "detect_leaks=0"};
    Child game;
    ASSERT_TRUE(game.Start({KERBSIDE_BINARY, "--data-dir", (data_.path() / "save").string(),
                            "--width", "1280", "--height", "720", "--screenshot", shot.string(),
                            "--after", "4", "--after-scene", "GamePlay"},
                           env, log));
    ASSERT_TRUE(WaitForText(log, "scene: Menu", 25)) << ReadFile(log);

    // Click play once the menu panel has popped up; again if a click got lost.
    fs::path xlog = data_.path() / "xdotool.log";
    ASSERT_EQ(RunTool({"xdotool", "search", "--sync", "--name", "Kerbside"}, {"DISPLAY=" + display},
                      xlog),
              0)
        << ReadFile(xlog);
    std::string wid = ReadFile(xlog);
    wid = wid.substr(0, wid.find('\n'));
    bool inCity = false;
    for (int attempt = 0; attempt < 5 && !inCity; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt == 0 ? 900 : 300));
        RunTool({"xdotool", "mousemove", "--window", wid, std::to_string(play.X(0.5f)),
                 std::to_string(play.Y(0.5f)), "click", "1"},
                {"DISPLAY=" + display}, data_.path() / "click.log");
        inCity = WaitForText(log, "scene: GamePlay", 4);
    }
    ASSERT_TRUE(inCity) << "the play button did not lead into the gameplay scene\n"
                        << ReadFile(log);
    // The driving controls stay hidden until a panel hands them over: pausing
    // and resuming is one such hand-over, so the screenshot shows them.
    auto click = [&](const Place& at, int waitMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        RunTool({"xdotool", "mousemove", "--window", wid, std::to_string(at.X(0.5f)),
                 std::to_string(at.Y(0.5f)), "click", "1"},
                {"DISPLAY=" + display}, data_.path() / "click.log");
    };
    click(pause, 900);
    click(resume, 700);
    ASSERT_TRUE(WaitForText(log, "screenshot: ", 25)) << ReadFile(log);
    EXPECT_EQ(game.Wait(15), 0) << ReadFile(log);

    // The same shaders must build for OpenGL ES 3.0, what phones have: the
    // splash drawn through an ES context shows its yellow title.
    fs::path esShot = data_.path() / "splash-es.png";
    fs::path esLog = data_.path() / "kerbside-es.log";
    Child es;
    ASSERT_TRUE(
        es.Start({KERBSIDE_BINARY, "--gles", "--data-dir", (data_.path() / "save-es").string(),
                  "--screenshot", esShot.string(), "--after", "0.5"},
                 env, esLog));
    EXPECT_EQ(es.Wait(30), 0) << ReadFile(esLog);
    xvfb.Stop();
    std::string esError;
    auto esTexture = engine::Texture::Load(esShot.string(), "es", &esError);
    ASSERT_TRUE(esTexture) << esError << "\n" << ReadFile(esLog);
    EXPECT_NE(ReadFile(esLog).find("OpenGL ES"), std::string::npos) << ReadFile(esLog);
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
    double sky = pic.Share(560, 0, 720, 40, [](Rgb c) { return c.b > c.r + 15 && c.b > 150; });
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
    // After the resume: the blue steering button bottom left with its white
    // arrow, the green accelerator bottom right.
    EXPECT_TRUE(Near(pic.At(left.X(0.12f), left.Y(0.5f)), kSteerBlue, 30))
        << "no steering button where the layout puts it";
    double arrow = pic.Share(left.X(0), left.Y(1), left.X(1), left.Y(0),
                             [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; });
    EXPECT_GT(arrow, 0.01) << "no arrow on the steering button";
    EXPECT_TRUE(Near(pic.At(pedal.X(0.5f), pedal.Y(0.12f)), kPedalGreen, 35))
        << "no accelerator where the layout puts it";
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

}  // namespace
