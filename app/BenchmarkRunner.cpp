#include "app/BenchmarkRunner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>

#include "app/AutoPlayer.h"
#include "app/Paths.h"
#include "app/WindowRunner.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderList.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/state/StaticVariables.h"

namespace app {

namespace {
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The route: Career level 1 from the bus terminal towards Elm Grove, the
// level a new player sees first, with its traffic from the start.
constexpr int kCareerLevel = 1;
// Every frame is one fixed step of game time, whatever the machine draws.
constexpr float kStep = 1.0f / 60.0f;
// Undrawn frames the level may take to hand the bus to the autopilot.
constexpr int kMostWarmUpFrames = 120 * 60;
// Driving before the measurement, so the bus is under way; drawn frames
// before it too, so the meshes and textures are uploaded.
constexpr int kDriveFrames = 120, kDrawnWarmUpFrames = 30;
// Every this many frames one is timed pass by pass (waiting for the GPU
// around each pass); the frame rate counts only the others.
constexpr int kTimedEvery = 8;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

// A fresh save of its own, so runs are alike and the player's is untouched.
class ScratchSave {
public:
    ScratchSave()
        : dir_(fs::temp_directory_path() / ("kerbside-benchmark-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ScratchSave() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

// Sums of the parts of the frames timed pass by pass, in the order first met.
class PassTotals {
public:
    void Add(const std::string& name, double ms) {
        for (auto& [n, total] : totals_)
            if (n == name) {
                total += ms;
                return;
            }
        totals_.emplace_back(name, ms);
    }
    void Count() { ++frames_; }
    std::vector<std::pair<std::string, double>> Means() const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& [n, total] : totals_) out.emplace_back(n, total / std::max(1, frames_));
        return out;
    }

private:
    std::vector<std::pair<std::string, double>> totals_;
    int frames_ = 0;
};

}  // namespace

std::string BenchmarkReport(const BenchmarkFigures& f) {
    double total = std::accumulate(f.frameMs.begin(), f.frameMs.end(), 0.0);
    std::vector<double> slowest = f.frameMs;
    std::sort(slowest.begin(), slowest.end(), std::greater<>());
    size_t low = std::max<size_t>(1, slowest.size() / 100);
    double lowSum = 0;
    for (size_t k = 0; k < std::min(low, slowest.size()); ++k) lowSum += slowest[k];
    nlohmann::ordered_json j;
    j["fps"] = total > 0 ? Round2(1000.0 * static_cast<double>(f.frameMs.size()) / total) : 0.0;
    j["low1_ms"] = slowest.empty() ? 0.0 : Round2(lowSum / static_cast<double>(low));
    j["frames"] = f.frames;
    j["quality"] = f.quality;
    nlohmann::ordered_json passes = nlohmann::ordered_json::object();
    for (const auto& [name, ms] : f.passMs) passes[name] = Round2(ms);
    j["passes_ms"] = passes;
    j["width"] = f.width;
    j["height"] = f.height;
    j["batches"] = Round2(f.batches);
    j["instances"] = Round2(f.instances);
    j["triangles"] = std::round(f.triangles);
    j["renderer"] = f.renderer;
    return j.dump();
}

int RunBenchmark(const CommandLine& cl, std::ostream& out) {
    ScratchSave save;
    engine::EngineConfig config;
    config.assetRoot = AssetDir(cl.assetDir);
    config.dataDir = save.dir();
    config.seed = cl.seed;
    config.waitForBackgroundLoads = true;
    engine::Engine eng(config);

    engine::Window::Options wo = WindowOptions(cl);
    wo.vsync = false;  // as fast as it can draw
    engine::Window window(wo);
    engine::GlRenderer renderer;

    using SV = game::StaticVariables;
    SV::ModeID = 0;
    SV::LevelID = kCareerLevel - 1;
    SV::VehicleID = 0;
    std::string error;
    if (!eng.scenes().LoadNow("GamePlay", &error)) {
        out << "benchmark: could not load the gameplay scene: " << error << std::endl;
        return 1;
    }
    auto keepQuality = [&] {
        if (cl.quality > 0 && engine::QualitySettings::GetQualityLevel() != cl.quality)
            engine::QualitySettings::SetQualityLevel(cl.quality);
    };
    keepQuality();

    engine::FrameDriver driver(eng);
    engine::RenderList list;
    engine::InputSystem& input = eng.Subsystem<engine::InputSystem>();
    std::ostringstream said;
    AutoPlayer player(eng, &said);
    auto step = [&] {
        if (!window.PollEvents(input)) return false;
        driver.Frame(kStep);
        player.Frame();
        keepQuality();
        return !eng.QuitRequested();
    };
    auto draw = [&] {
        driver.Draw(renderer, list, window.drawableWidth(), window.drawableHeight());
        window.SwapBuffers();
    };

    // The objective, the engine button and the intro's flight, undrawn: the
    // figures are for the player's own view of the street.
    auto cutScene = [] {
        game::ReferenceManager* refs = game::ReferenceManager::Instance();
        game::UIController* hud = refs ? refs->UIController.Get() : nullptr;
        return hud && hud->CutSceneBorder && hud->CutSceneBorder->activeInHierarchy();
    };
    int warm = 0;
    while (said.str().find("autoplay: driving to") == std::string::npos || cutScene()) {
        if (++warm > kMostWarmUpFrames || player.ended() || !step()) {
            out << "benchmark: the autopilot never set off on level " << kCareerLevel << "\n"
                << said.str() << std::flush;
            return 1;
        }
    }
    for (int k = 0; k < kDriveFrames; ++k)
        if (!step()) return 1;
    for (int k = 0; k < kDrawnWarmUpFrames; ++k) {
        if (!step()) return 1;
        draw();
    }

    BenchmarkFigures figures;
    PassTotals passes;
    for (int k = 0; k < cl.benchmarkFrames; ++k) {
        bool timed = k % kTimedEvery == kTimedEvery - 1;
        renderer.SetPassTiming(timed);
        Clock::time_point start = Clock::now();
        if (!step()) return 1;
        // As FrameDriver::Draw does it: the interface is gathered while the
        // views are drawn.
        Clock::time_point simulated = Clock::now();
        engine::FrameBuilder::BuildScene(list, window.drawableWidth(), window.drawableHeight());
        Clock::time_point gathered = Clock::now();
        renderer.RenderScene(list);
        Clock::time_point sceneSent = Clock::now();
        engine::FrameBuilder::BuildScreen(list);
        Clock::time_point interfaceGathered = Clock::now();
        renderer.RenderInterface(list);
        Clock::time_point drawn = Clock::now();
        window.SwapBuffers();
        Clock::time_point end = Clock::now();
        figures.batches += list.stats.batches;
        figures.instances += list.stats.instances;
        figures.triangles += static_cast<double>(list.stats.triangles);
        if (!timed) {
            figures.frameMs.push_back(Ms(end - start));
            continue;
        }
        passes.Count();
        passes.Add("simulate", Ms(simulated - start));
        passes.Add("gather", Ms(gathered - simulated) + Ms(interfaceGathered - sceneSent));
        double inPasses = 0;
        for (const engine::GlRenderer::PassTime& p : renderer.passTimes()) {
            passes.Add(p.name, p.ms);
            inPasses += p.ms;
        }
        // Setting up between the passes (uniforms, uploads, releasing old ones).
        double rendering = Ms(sceneSent - gathered) + Ms(drawn - interfaceGathered);
        passes.Add("between", std::max(0.0, rendering - inPasses));
        passes.Add("present", Ms(end - drawn));
    }
    figures.frames = cl.benchmarkFrames;
    figures.batches /= cl.benchmarkFrames;
    figures.instances /= cl.benchmarkFrames;
    figures.triangles /= cl.benchmarkFrames;
    figures.passMs = passes.Means();
    figures.quality = engine::QualitySettings::GetQualityLevel();
    figures.width = window.drawableWidth();
    figures.height = window.drawableHeight();
    figures.renderer = renderer.Description();
    out << BenchmarkReport(figures) << std::endl;
    eng.Shutdown();
    return 0;
}

}  // namespace app
