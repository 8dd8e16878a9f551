// Start-up and memory of the real program in a window on a private X server.
// Every figure is timed from what the game prints after a frame is on the
// window, read from its output as it runs:
//   launch -> first frame       the first "scene: Splash" line
//   launch -> interactive menu  its first "button: MenuCanvas/... ready" line
//   PLAY -> gameplay on screen  "panel: MenuCanvas/Loading shown" to
//                               "scene: GamePlay" (--autoplay presses PLAY as
//                               soon as the menu is up); the counter
//                               "to_clear_s" goes on to the first
//                               "screen: clear" after it (the fade)
//   resident memory             VmRSS of the program, in MiB, at the
//                               interactive menu and 3 s into gameplay
// Each run starts on a fresh save (the splash and the new player's start-up
// included), except PLAY, which starts as a returning player.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool IsMenuReady(const std::string& line) {
    return line.starts_with("button: MenuCanvas/") && line.ends_with(" ready");
}

// Resident memory of a running program, in MiB (0 when it cannot be read).
double ResidentMiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// One run of the game under the benchmark's X server, read line by line.
class Run {
public:
    Run(testing_support::PrivateXServer& x, const fs::path& dir, int index)
        : x_(x),
          log_(dir / ("run" + std::to_string(index) + ".log")),
          save_(dir / ("save" + std::to_string(index))) {}

    const fs::path& save() const { return save_; }

    bool Start(const std::vector<std::string>& extra) {
        std::vector<std::string> argv{KERBSIDE_BINARY, "--data-dir", save_.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        start_ = Clock::now();
        return game_.Start(argv, x_.GameEnvironment(), log_);
    }
    // Seconds from the start until a line that `matches` is printed after
    // line number `from`; nothing when the game ends or hangs first. `at`
    // gets that line's number.
    std::optional<double> Until(const std::function<bool(const std::string&)>& matches,
                                size_t from = 0, size_t* at = nullptr) {
        // Only a hung program reaches this bound.
        while (Clock::now() - start_ < std::chrono::seconds(120) && !game_.Ended()) {
            std::vector<std::string> lines = testing_support::ReadLines(log_);
            for (size_t k = from; k < lines.size(); ++k)
                if (matches(lines[k])) {
                    if (at) *at = k;
                    return Seconds(Clock::now() - start_);
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return std::nullopt;
    }
    double Resident() { return ResidentMiB(game_.pid()); }
    std::string Output() const { return testing_support::ReadFile(log_); }
    void Stop() { game_.Stop(); }

private:
    testing_support::PrivateXServer& x_;
    fs::path log_, save_;
    testing_support::Child game_;
    Clock::time_point start_;
};

// The X server for one benchmark, or a skip saying why there is none.
bool StartX(benchmark::State& state, testing_support::PrivateXServer& x, const fs::path& dir) {
    if (!testing_support::OnPath("Xvfb")) {
        state.SkipWithError("Xvfb is not installed");
        return false;
    }
    std::string error;
    if (x.Start(dir / "xvfb.log", &error).empty()) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void Fail(benchmark::State& state, const std::string& what, const Run& run) {
    state.SkipWithError((what + ":\n" + run.Output()).c_str());
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    testing_support::TempDir tmp;
    testing_support::PrivateXServer x;
    if (!StartX(state, x, tmp.path())) return;
    int index = 0;
    for (auto _ : state) {
        Run run(x, tmp.path(), index++);
        if (!run.Start({})) return Fail(state, "could not start the game", run);
        auto seconds = run.Until([](const std::string& l) { return l == "scene: Splash"; });
        run.Stop();
        if (!seconds) return Fail(state, "the splash was never drawn", run);
        state.SetIterationTime(*seconds);
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LaunchToInteractiveMenu(benchmark::State& state) {
    testing_support::TempDir tmp;
    testing_support::PrivateXServer x;
    if (!StartX(state, x, tmp.path())) return;
    int index = 0;
    double rss = 0;
    for (auto _ : state) {
        Run run(x, tmp.path(), index++);
        if (!run.Start({})) return Fail(state, "could not start the game", run);
        auto seconds = run.Until(IsMenuReady);
        // Resident memory once the menu has settled (its first panels drawn).
        if (seconds) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            rss = std::max(rss, run.Resident());
        }
        run.Stop();
        if (!seconds) return Fail(state, "the menu never became interactive", run);
        state.SetIterationTime(*seconds);
    }
    state.counters["menu_rss_mib"] = rss;
}
BENCHMARK(BM_LaunchToInteractiveMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_PlayToGamePlay(benchmark::State& state) {
    testing_support::TempDir tmp;
    testing_support::PrivateXServer x;
    if (!StartX(state, x, tmp.path())) return;
    int index = 0;
    double toClear = 0, rss = 0;
    for (auto _ : state) {
        Run run(x, tmp.path(), index++);
        {
            // A returning player: no privacy card, no first-play overlay.
            engine::PrefsStore store(run.save() / "prefs.db");
            for (const char* key : {"PrivacyPolicyAccepted", "InitialPlayBound",
                                    "ShowDailyRewardOnceOnGameStart", "SwipeInstShowed"})
                store.SetInt(key, 1);
        }
        if (!run.Start({"--autoplay", "--mode", "0", "--level", "1"}))
            return Fail(state, "could not start the game", run);
        size_t at = 0;
        auto pressed = run.Until(
            [](const std::string& l) { return l == "panel: MenuCanvas/Loading shown"; }, 0, &at);
        auto shown =
            pressed
                ? run.Until([](const std::string& l) { return l == "scene: GamePlay"; }, at, &at)
                : std::nullopt;
        auto clear =
            shown ? run.Until([](const std::string& l) { return l == "screen: clear"; }, at + 1)
                  : std::nullopt;
        if (clear) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            rss = std::max(rss, run.Resident());
        }
        run.Stop();
        if (!shown) return Fail(state, "gameplay never came on screen", run);
        state.SetIterationTime(*shown - *pressed);
        if (clear) toClear = std::max(toClear, *clear - *pressed);
    }
    state.counters["to_clear_s"] = toClear;
    state.counters["gameplay_rss_mib"] = rss;
}
BENCHMARK(BM_PlayToGamePlay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
