// What the window program's state lines cost each frame: a pass over every
// live component of the gameplay scene, with nothing changed to write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/WindowRunner.h"
#include "engine/Engine.h"
#include "engine/object/World.h"
#include "engine/scene/SceneManager.h"
#include "game/state/StaticVariables.h"

namespace {

void BM_ScreenStateGamePlay(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dataDir =
        fs::temp_directory_path() / ("kerbside-state-bench-" + std::to_string(::getpid()));
    game::StaticVariables::ResetAllForTest();
    engine::EngineConfig config;
    config.assetRoot = KERBSIDE_ASSET_DIR;
    config.dataDir = dataDir;
    config.waitForBackgroundLoads = true;
    {
        engine::Engine eng(config);
        std::string error;
        if (!eng.scenes().LoadNow("GamePlay", &error)) {
            state.SkipWithError(error.c_str());
        } else {
            eng.RunFrames(120, 1.0f / 60.0f);
            app::ScreenState screen;
            std::ostringstream out;
            screen.Report(out);  // the first report names everything
            for (auto _ : state) {
                out.str("");
                screen.Report(out);
                benchmark::DoNotOptimize(out.tellp());
            }
            state.counters["components"] =
                static_cast<double>(engine::World::Current().LiveComponents().size());
        }
        eng.Shutdown();
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
}
BENCHMARK(BM_ScreenStateGamePlay)->Unit(benchmark::kMicrosecond);

}  // namespace
