// Frame time of the gameplay scene in a real 1280 x 720 window, at each
// quality level: one full frame (game frame, gathering, drawing, waiting for
// the GPU) per iteration. Without a DISPLAY the benchmark starts its own
// Xvfb and stops it (by its pid) when the program ends.
//
//   ./build/bench/kerbside_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderList.h"
#include "engine/scene/SceneManager.h"
#include "game/state/StaticVariables.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// An X server of our own when none is there.
class PrivateDisplay {
public:
    PrivateDisplay() {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0) {
            char buf[16];
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<size_t>(n));
        }
        ::close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            error_ = "could not start Xvfb";
            return;
        }
        ::setenv("DISPLAY", (":" + number.substr(0, number.find('\n'))).c_str(), 1);
    }
    ~PrivateDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    std::string error_;
};

// The engine in the gameplay scene, a window and its renderer, made once.
struct Rig {
    PrivateDisplay display;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::FrameDriver> driver;
    engine::RenderList list;
    std::string error;
    std::filesystem::path dataDir = std::filesystem::temp_directory_path() /
                                    ("kerbside-render-bench-" + std::to_string(::getpid()));

    Rig() {
        if (!display.error().empty()) {
            error = display.error();
            return;
        }
        game::StaticVariables::ResetAllForTest();
        engine::EngineConfig config;
        config.assetRoot = KERBSIDE_ASSET_DIR;
        config.dataDir = dataDir;
        config.waitForBackgroundLoads = true;
        eng = std::make_unique<engine::Engine>(config);
        try {
            engine::Window::Options o;
            o.width = kWidth;
            o.height = kHeight;
            o.vsync = false;
            window = std::make_unique<engine::Window>(o);
            renderer = std::make_unique<engine::GlRenderer>();
        } catch (const std::exception& e) {
            error = e.what();
            return;
        }
        if (!eng->scenes().LoadNow("GamePlay", &error)) return;
        error.clear();
        driver = std::make_unique<engine::FrameDriver>(*eng);
        // Let the scene settle (the bus lands, the follow camera catches up).
        for (int k = 0; k < 120; ++k) Step();
    }
    ~Rig() {
        renderer.reset();
        window.reset();
        if (eng) eng->Shutdown();
        eng.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    void Step() {
        window->PollEvents(eng->Subsystem<engine::InputSystem>());
        driver->Frame(1.0f / 60.0f);
        driver->Draw(*renderer, list, window->drawableWidth(), window->drawableHeight());
        renderer->Finish();
        window->SwapBuffers();
    }
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

void BM_RenderGamePlayFrame(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.error.empty()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    engine::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    for (int k = 0; k < 5; ++k) rig.Step();  // new shadow map and multisample buffers
    for (auto _ : state) rig.Step();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = rig.list.stats.drawn;
    state.counters["batches"] = rig.list.stats.batches;
    state.SetLabel(engine::QualitySettings::Name(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RenderGamePlayFrame)
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// Gathering the frame on the CPU alone (what a null renderer costs a headless run).
void BM_RenderGatherGamePlay(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.error.empty()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    engine::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::FrameBuilder::Build(rig.list, kWidth, kHeight);
        benchmark::DoNotOptimize(rig.list.stats.drawn);
    }
}
BENCHMARK(BM_RenderGatherGamePlay)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
