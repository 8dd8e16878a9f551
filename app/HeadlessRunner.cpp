/*
 * Steps the engine at a fixed rate without a window and reports whether each requested mode gets a
 * level running. One engine serves the whole run: it goes from the splash scene to the menu, then
 * for each mode sets the shared mode and level statics, triggers a gameplay load and waits for the
 * scene load count to rise. The first mode enters through the menu and later ones through the
 * HUD's restart, so a pass depends on what the one before it left loaded. Stopping at the menu,
 * autoplay and driving to a place each end the run early.
 */
#include "app/HeadlessRunner.h"

#include <exception>

#include "app/AutoplayRunner.h"
#include "app/DriveRunner.h"
#include "app/Paths.h"
#include "app/SaveCommand.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelScript.h"
#include "game/levels/PlaceholderLevel.h"
#include "game/state/Modes.h"
#include "game/state/StaticVariables.h"

namespace app {

namespace {
// The fixed step for the waits and runs below: a 10 second limit is about 600 steps.
constexpr float kFrame = 1.0f / 60.0f;

bool WaitForScene(engine::Engine& e, const std::string& name, float maxSeconds) {
    return e.RunUntil([&] { return engine::SceneManager::ActiveSceneName() == name; }, maxSeconds,
                      kFrame);
}
}  // namespace

int RunHeadless(const CommandLine& cl, std::ostream& out) {
    engine::EngineConfig config;
    config.assetRoot = AssetDir(cl.assetDir);
    config.dataDir = DataDir(cl.dataDir);
    config.seed = cl.seed;
    config.waitForBackgroundLoads = true;
    engine::Engine eng(config);
    try {
        // Opened before any game code runs: a store that cannot be used ends
        // the run here, with one line, instead of inside a frame or at quit.
        eng.prefs();
    } catch (const std::exception& e) {
        out << "kerbside: " << e.what() << "\n";
        return 1;
    }
    out << "kerbside headless: assets " << config.assetRoot.string() << ", saved progress "
        << (config.dataDir / "prefs.db").string() << "\n";

    std::string error;
    if (!eng.scenes().LoadNow("Splash", &error)) {
        out << "could not load the splash scene: " << error << "\n";
        return 1;
    }
    out << "scene loaded: Splash\n";
    if (!WaitForScene(eng, "Menu", 10)) {
        out << "the splash scene did not switch to the menu\n";
        return 1;
    }
    out << "scene loaded: Menu (saved progress ready: " << eng.prefs().All().size() << " keys)\n";
    if (cl.stopAtMenu) {
        // What start-up alone made, before quitting adds its own clean-up writes.
        out << "saved progress when the menu opened:\n" << FormatEntries(eng.prefs().All());
        return 0;
    }

    std::vector<int> modes = cl.modes;
    // No modes on the command line means every row of the mode table, in table order.
    if (modes.empty())
        for (const game::ModeInfo& m : game::AllModes()) modes.push_back(static_cast<int>(m.mode));
    int failures = 0;
    bool first = true;
    for (int mode : modes) {
        game::StaticVariables::ModeID = mode;
        // The level goes back to 0 on each pass so that one mode's level does not carry into the
        // next. ApplyLevelChoice comes after it, or the 0 would overwrite the level asked for.
        game::StaticVariables::LevelID = 0;
        ApplyLevelChoice(cl);
        // Read before the load is triggered, so that the wait below sees the count rise. Waiting
        // for a scene name would not do for a restart, where gameplay is already the active scene.
        int loadsBefore = eng.scenes().LoadCount();
        // LevelID counts from 0 and the seeding call takes a number one higher, so LevelID 4 is
        // passed as 5.
        if (cl.autoplay) SeedAutoplayLevel(eng, cl.seed, game::StaticVariables::LevelID + 1);
        if (first) {
            // In through the menu's loading screen, as a player would.
            if (!EnterGamePlayFromMenu()) {
                out << "the menu has no loading screen\n";
                return 1;
            }
        } else if (auto* refs = game::ReferenceManager::Instance()) {
            // Between modes through the HUD's restart, the same way the HUD leaves a level.
            if (auto* hud = refs->UIController.Get()) hud->RestartScene();
        }
        first = false;
        bool loaded =
            eng.RunUntil([&] { return eng.scenes().LoadCount() > loadsBefore; }, 15, kFrame);
        if (loaded && !ApplyVehicleChoice(eng, cl, out)) return 1;
        if (std::string why; loaded && !cl.startAt.empty() && !PutVehicleAt(cl.startAt, &why)) {
            out << "--start-at: " << why << "\n";
            return 1;
        }
        // Autoplay ends the run with the first mode that loads. If the load timed out, control
        // falls through and the mode is reported as FAILED.
        if (loaded && cl.autoplay) return RunAutoplay(eng, cl, out);
        eng.RunFor(cl.seconds, kFrame);
        auto* refs = game::ReferenceManager::Instance();
        auto* gm = refs ? refs->GameManager.Get() : nullptr;
        engine::GameObject* vehicle = gm ? gm->CurrentVehicle.Get() : nullptr;
        engine::GameObject* level = gm ? gm->CurrentLevel.Get() : nullptr;
        auto* standIn = level ? level->GetComponent<game::PlaceholderLevel>() : nullptr;
        auto* script = level ? level->GetComponent<game::LevelScript>() : nullptr;
        // A level counts as running through either component, the placeholder or the real script;
        // with no level both pointers are null and this is false.
        bool running = (standIn && standIn->started) || (script && script->running());
        bool ok = loaded && vehicle && level && level->activeSelf() && running;
        const game::ModeInfo* row = game::FindMode(mode);
        out << "mode " << mode << " (" << (row ? row->name : "not a mode")
            << "): " << (ok ? "level built" : "FAILED") << " - vehicle "
            << (vehicle ? vehicle->name : "none") << ", level " << (level ? level->name : "none");
        if (gm && gm->total_Levels > 0)
            out << " (" << gm->currentLevelid << " of " << gm->total_Levels << ")";
        out << "\n";
        if (!cl.driveTo.empty()) return ok ? RunDrive(eng, cl, out) : 1;
        if (!ok) ++failures;
    }
    // Shut down before counting the keys, so that the total includes what quitting writes.
    eng.Shutdown();
    out << "saved progress: " << eng.prefs().All().size() << " keys in "
        << eng.prefs().File().string() << "\n";
    out << (failures == 0 ? "all modes built" : std::to_string(failures) + " mode(s) failed")
        << "\n";
    return failures == 0 ? 0 : 1;
}

}  // namespace app
