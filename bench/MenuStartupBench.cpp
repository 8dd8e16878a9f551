// From launch to an interactive menu: the real program in a window on a
// private X server, timed from the moment it is started until it says a
// button of the menu takes presses (its first "button: MenuCanvas/... ready"
// line, printed after that frame is on the window). Each run starts on a
// fresh save, so it includes the splash and the new player's start-up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void BM_LaunchToInteractiveMenu(benchmark::State& state) {
    for (const char* tool : {"Xvfb"})
        if (!testing_support::OnPath(tool)) {
            state.SkipWithError("Xvfb is not installed");
            return;
        }
    testing_support::TempDir tmp;
    testing_support::PrivateXServer x;
    std::string error;
    if (x.Start(tmp.path() / "xvfb.log", &error).empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    int run = 0;
    for (auto _ : state) {
        fs::path log = tmp.path() / ("run" + std::to_string(run) + ".log");
        fs::path save = tmp.path() / ("save" + std::to_string(run++));
        testing_support::Child game;
        Clock::time_point start = Clock::now();
        if (!game.Start({KERBSIDE_BINARY, "--data-dir", save.string()}, x.GameEnvironment(), log)) {
            state.SkipWithError("could not start the game");
            return;
        }
        bool ready = false;
        // Only a hung program reaches this bound.
        while (!ready && Clock::now() - start < std::chrono::seconds(120) && !game.Ended()) {
            for (const std::string& line : testing_support::ReadLines(log))
                if (line.starts_with("button: MenuCanvas/") && line.ends_with(" ready"))
                    ready = true;
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        game.Stop();
        if (!ready) {
            state.SkipWithError(
                ("the menu never became interactive:\n" + testing_support::ReadFile(log)).c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_LaunchToInteractiveMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
