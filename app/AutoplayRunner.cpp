#include "app/AutoplayRunner.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/AutoPlayer.h"

#include <cstdint>

#include <iostream>
#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/state/Modes.h"
#include "game/state/StaticVariables.h"

namespace app {

namespace {
// One physics step a frame: nothing is drawn, so nothing is gained by more.
constexpr float kStep = 0.02f;

// The whole run in one line, after the levels' own: how many were played and
// completed, and how fast the game ran (the loads between levels included).
std::string SummaryJson(int levels, int completed, double gameSeconds, double wallSeconds) {
    auto round = [](double v, double to) { return std::round(v * to) / to; };
    nlohmann::ordered_json s;
    s["levels"] = levels;
    s["completed"] = completed;
    s["game_s"] = round(gameSeconds, 10);
    s["wall_s"] = round(wallSeconds, 100);
    s["speed"] = wallSeconds > 0 ? round(gameSeconds / wallSeconds, 10) : 0.0;
    nlohmann::ordered_json line;
    line["summary"] = s;
    return line.dump();
}
}  // namespace

void SeedAutoplayLevel(engine::Engine& eng, uint32_t runSeed, int level) {
    eng.random().Seed(runSeed + 7919u * static_cast<uint32_t>(level));
}

int RunAutoplay(engine::Engine& eng, const CommandLine& cl, std::ostream& out) {
    if (!cl.vehicle.empty()) {
        // The chosen vehicle is the player's own and selected, as if bought
        // and picked in the garage: leaving a level keeps it.
        using SV = game::StaticVariables;
        bool delivery = game::CurrentModeInfo().vehicles == game::VehicleType::DeliveryVehicle;
        engine::Prefs::SetInt(
            SV::Key(delivery ? SV::VehiclePrefsDelivery : SV::VehiclePrefs, SV::VehicleID), 1);
        engine::Prefs::SetInt(delivery ? SV::LastSelectedDeliveryVehicle : SV::LastSelectedVehicle,
                              SV::VehicleID);
    }
    AutoPlayer player(eng, cl.trace ? &std::cerr : nullptr);
    player.respectSpeedLimits = !cl.ignoreSpeedLimits;
    int failures = 0, played = 0;
    const double gameStart = engine::Time::time();
    const auto wallStart = std::chrono::steady_clock::now();
    for (;;) {
        if (!eng.RunUntil(
                [&] {
                    player.Frame();
                    return player.ended();
                },
                player.patience + 120, kStep)) {
            out << "autoplay: the level never ended\n";
            return 1;
        }
        const LevelResult& r = player.result();
        // Whole lines, flushed: the log on stderr may share the reader's pipe.
        out << r.Json() << std::endl;
        ++played;
        if (!r.complete) ++failures;
        const int last = cl.lastLevel > 0 ? cl.lastLevel : game::CurrentModeInfo().levelCount;
        if (!cl.allLevels || !r.complete || r.level >= last) break;
        int loads = eng.scenes().LoadCount();
        SeedAutoplayLevel(eng, cl.seed, r.level + 1);
        if (!player.PressNext()) {
            out << "autoplay: the complete panel has no next button\n";
            return 1;
        }
        if (!eng.RunUntil(
                [&] {
                    return eng.scenes().LoadCount() > loads &&
                           engine::SceneManager::ActiveSceneName() == "GamePlay";
                },
                30, kStep)) {
            out << "autoplay: the next level did not load\n";
            return 1;
        }
    }
    out << SummaryJson(
               played, played - failures, engine::Time::time() - gameStart,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count())
        << std::endl;
    return failures == 0 ? 0 : 1;
}

}  // namespace app
