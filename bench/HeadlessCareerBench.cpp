// How fast the Career plays headless: the program's own autoplay run of
// level 3, and of the whole Career in order (the city with its traffic, the stops' passengers and
// the street walkers, the triggers and the HUD), in this process on one core, from a fresh save.
// The time is the autoplay's own wall time (from the level loaded to its complete panel read); the
// counters are the game seconds played per wall second, the cost of one fixed step, and the game
// seconds per second of this process's processor time for the whole run, start-up included (a
// figure a busy machine disturbs less).
#include <benchmark/benchmark.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "support/TempDir.h"

namespace {

constexpr double kStep = 0.02;  // the autoplay's fixed step, seconds

// Levels `state.range(0)` to `state.range(1)`, in order through the NEXT button.
void BM_HeadlessCareer(benchmark::State& state) {
    const int first = static_cast<int>(state.range(0));
    const int last = static_cast<int>(state.range(1));
    double game = 0, wall = 0, cpu = 0;
    for (auto _ : state) {
        testing_support::TempDir data;
        app::CommandLine cl;
        cl.headless = true;
        cl.autoplay = true;
        cl.modes = {0};
        cl.level = first;
        if (last > first) {
            cl.allLevels = true;
            cl.lastLevel = last;
        }
        cl.dataDir = data.path();
        std::ostringstream out;
        std::clock_t cpuStart = std::clock();
        int code = app::RunHeadless(cl, out);
        cpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        nlohmann::json summary;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("{\"summary\":", 0) == 0)
                summary = nlohmann::json::parse(line)["summary"];
        if (code != 0 || !summary.is_object() ||
            summary["completed"].get<int>() != last - first + 1) {
            state.SkipWithError(("not every level was completed:\n" + out.str()).c_str());
            return;
        }
        game += summary["game_s"].get<double>();
        wall += summary["wall_s"].get<double>();
        state.SetIterationTime(summary["wall_s"].get<double>());
    }
    if (wall <= 0) return;
    state.counters["game_s_per_wall_s"] = game / wall;
    state.counters["step_us"] = wall / (game / kStep) * 1e6;
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    if (cpu > 0) state.counters["game_s_per_cpu_s"] = game / cpu;
}
BENCHMARK(BM_HeadlessCareer)
    ->Name("BM_HeadlessCareerLevel")
    ->Args({3, 3})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(3);
// The whole Career: minutes a run, so once.
BENCHMARK(BM_HeadlessCareer)
    ->Name("BM_HeadlessWholeCareer")
    ->Args({1, 30})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
