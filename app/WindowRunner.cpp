/*
 * Runs the game on real time in a window and prints what the player can see as it changes. Each
 * pass of the main loop polls input, advances the engine, draws, swaps the buffers and then lets
 * ScreenState compare the world with its last report. The screenshot, start position and autoplay
 * options hook into that same loop at fixed points, so the order of its steps matters. Autoplay
 * enters gameplay from the menu through the shared mode and level statics.
 */
#include "app/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/AutoPlayer.h"
#include "app/DriveRunner.h"
#include "app/Paths.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/object/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderList.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Overlay.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/menus/SettingsController.h"
#include "game/state/Modes.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/CreateAI.h"
#include "packages/traffic/TrafficVehicleController.h"
#include "packages/ui/UIAnimation.h"
#include "packages/vehicle/DrivingKeyboard.h"

namespace app {

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// On screen: active, under a root canvas, and no canvas on the way switched off.
bool Visible(const engine::GameObject& go) {
    // The walk starts at the object itself, so its own canvas counts as well as those above it.
    // Reaching the top without meeting a canvas means the object is not interface at all.
    if (go.IsDestroyQueued() || !go.activeInHierarchy()) return false;
    bool underCanvas = false;
    for (const engine::GameObject* o = &go; o; o = o->transform().parent())
        if (auto* canvas = o->GetComponent<engine::Canvas>()) {
            if (!canvas->enabled()) return false;
            underCanvas = true;
        }
    return underCanvas;
}

// Still popping, fading or sliding in (itself or a parent).
bool Appearing(const engine::GameObject& go) {
    for (const engine::GameObject* o = &go; o; o = o->transform().parent())
        for (auto* a : o->GetComponents<packages::UIAnimation>())
            if (a->isActiveAndEnabled() && a->isPlaying()) return true;
    return false;
}

// A fade or a card drawn over the whole window this frame, with any opacity.
bool Covered() {
    // Text commands are skipped, and the rectangle must start at or before the top left corner and
    // be at least screen size. On a 1280 x 720 screen a 1280 x 720 card at 0, 0 counts, but a 1280
    // x 100 banner does not.
    for (const engine::Overlay::Command& c : engine::Overlay::Commands())
        if (c.color.a > 0 && c.text.empty() && c.rect.x <= 0 && c.rect.y <= 0 &&
            c.rect.width >= static_cast<float>(engine::Screen::width()) &&
            c.rect.height >= static_cast<float>(engine::Screen::height()))
            return true;
    return false;
}

// Whether a traffic car near enough to make out is on the player's screen.
bool TrafficInView() {
    game::ReferenceManager* refs = game::ReferenceManager::Instance();
    auto* spawner = refs ? dynamic_cast<game::CreateAI*>(refs->CreateAI.Get()) : nullptr;
    const engine::Camera* cam = refs ? refs->MainCam.Get() : nullptr;
    // Outside gameplay the references, the spawner or the camera may be missing, which simply
    // means that no traffic is in view.
    if (!spawner || !cam || !cam->isActiveAndEnabled()) return false;
    const engine::Vector3 eye = cam->gameObject()->transform().position();
    for (const auto& car : spawner->vehiclesList) {
        if (!car || !car->activeInHierarchy()) continue;
        const auto* driver = car->GetComponent<packages::TrafficVehicleController>();
        engine::Vector3 at = car->transform().position();
        // The cheap tests come first: a car must have a traffic driver and be under 60 units from
        // the camera before the spawner is asked whether it is seen.
        if (driver && engine::Vector3::Distance(at, eye) < 60.0f &&
            spawner->Seen(at, driver->halfLength()))
            return true;
    }
    return false;
}

void WriteChanges(std::ostream& out, const char* kind, const std::set<std::string>& before,
                  const std::set<std::string>& now, const char* went, const char* came) {
    // Two set differences, losses before gains, each in path order. With before {A, B} and now {B,
    // C}, the panel lines are "A hidden" and then "C shown"; B prints nothing.
    for (const auto& path : before)
        if (!now.count(path)) out << kind << ": " << path << " " << went << "\n";
    for (const auto& path : now)
        if (!before.count(path)) out << kind << ": " << path << " " << came << "\n";
}
}  // namespace

void ScreenState::Report(std::ostream& out) {
    std::set<std::string> panels, buttons;
    // A set, because an object can qualify twice: as a child of a root canvas and through its own
    // animation.
    std::set<const engine::GameObject*> candidates;
    for (engine::Component* c : engine::World::Current().LiveComponents()) {
        engine::GameObject* go = c->gameObject();
        if (auto* button = dynamic_cast<engine::Button*>(c)) {
            if (button->isActiveAndEnabled() && button->IsInteractable() && Visible(*go) &&
                !Appearing(*go))
                buttons.insert(go->Path());
        } else if (auto* canvas = dynamic_cast<engine::Canvas*>(c)) {
            if (canvas->isRootCanvas())
                for (const engine::GameObject* child : go->transform().children())
                    candidates.insert(child);
        } else if (dynamic_cast<packages::UIAnimation*>(c)) {
            candidates.insert(go);
        }
    }
    for (const engine::GameObject* go : candidates)
        if (Visible(*go) && !Appearing(*go)) panels.insert(go->Path());

    std::string scene = engine::SceneManager::ActiveSceneName();
    // The first call prints the scene and screen lines whatever they are, so a reader has a
    // starting point. Traffic starts as not visible, so its first line appears only once a car is
    // seen.
    if (first_ || scene != scene_) out << "scene: " << scene << "\n";
    bool covered = Covered();
    if (first_ || covered != covered_) out << "screen: " << (covered ? "covered" : "clear") << "\n";
    first_ = false;
    scene_ = scene;
    covered_ = covered;
    if (bool traffic = TrafficInView(); traffic != trafficInView_) {
        out << "traffic: " << (traffic ? "visible" : "none") << "\n";
        trafficInView_ = traffic;
    }
    WriteChanges(out, "panel", panels_, panels, "hidden", "shown");
    WriteChanges(out, "button", buttons_, buttons, "gone", "ready");
    // Flushed on each call so that a program reading through a pipe gets the lines at once and not
    // when a buffer fills.
    out.flush();
    // Moved only after both WriteChanges calls, which still need the old and the new sets.
    panels_ = std::move(panels);
    buttons_ = std::move(buttons);
}

engine::Window::Options WindowOptions(const CommandLine& cl) {
    engine::Window::Options wo;
    wo.width = cl.width;
    wo.height = cl.height;
    wo.fullScreen = cl.fullScreen;
    wo.gles = cl.gles;
    return wo;
}

int RunWindow(const CommandLine& cl, std::ostream& out) {
    engine::EngineConfig config;
    config.assetRoot = AssetDir(cl.assetDir);
    config.dataDir = DataDir(cl.dataDir);
    config.seed = cl.seed;
    engine::Engine eng(config);

    // The window is made before the renderer, which draws through its OpenGL context, and after
    // the engine, which its focus callback holds by reference. Locals are destroyed in reverse
    // order, so that reference outlives the window.
    engine::Window window(WindowOptions(cl));
    engine::GlRenderer renderer;
    out << "kerbside: " << renderer.Description() << " (" << window.driverName() << "), "
        << window.drawableWidth() << " x " << window.drawableHeight() << "\n"
        << "kerbside: assets " << config.assetRoot.string() << ", saved progress "
        << (config.dataDir / "prefs.db").string() << std::endl;
    eng.Subsystem<engine::AudioSystem>().OpenDevice();
    // Links (rate us, more games, the privacy policy) open in the desktop's browser.
    engine::Application::SetUrlOpener(engine::OpenWithDesktop);
    window.onFocusChanged = [&eng](bool focused) { eng.SetApplicationPaused(!focused); };
    // The driving controls read the keyboard (and a pad's stick and triggers) through the engine's
    // input.
    packages::DrivingKeyboard::Get().SetSource([] {
        using engine::Input;
        packages::DrivingKeyboard::Keys k;
        float h = Input::GetAxisRaw("Horizontal"), v = Input::GetAxisRaw("Vertical");
        // The 0.3 threshold turns an axis into a key press and ignores small stick movements: 0.2
        // presses nothing, -0.5 presses left. Left and right cannot both be set, nor can
        // accelerate and brake.
        k.left = h < -0.3f;
        k.right = h > 0.3f;
        k.accelerate = v > 0.3f;
        k.brake = v < -0.3f;
        k.handbrake = Input::GetButton("Handbrake");
        return k;
    });

    std::string error;
    if (!eng.scenes().LoadNow("Splash", &error)) {
        out << "could not load the splash scene: " << error << std::endl;
        return 1;
    }
    // The player's saved quality from the first frame on; the command line wins.
    game::SettingsController::ApplySavedQuality();
    if (cl.quality > 0) engine::QualitySettings::SetQualityLevel(cl.quality);

    engine::FrameDriver driver(eng);
    engine::RenderList list;
    engine::InputSystem& input = eng.Subsystem<engine::InputSystem>();
    ScreenState state;
    Clock::time_point last = Clock::now();
    // Empty until the screenshot delay starts to run. With no scene named it starts here;
    // otherwise the loop starts it when that scene first becomes active.
    std::optional<Clock::time_point> shotStart;
    if (cl.screenshot && cl.screenshotScene.empty()) shotStart = last;
    int code = 0;
    // --autoplay: the level chosen on the command line is played by the
    // autopilot as a player would, saying what happens ("autoplay: boarding").
    std::optional<AutoPlayer> player;
    bool entered = false;
    int placedIn = -1;  // the gameplay load the vehicle was put at --start-at in
    if (cl.autoplay) {
        player.emplace(eng, &out);
        player->respectSpeedLimits = !cl.ignoreSpeedLimits;
    }
    while (true) {
        if (!window.PollEvents(input)) break;
        // The step is limited to a quarter of a second, so a 3 second stall advances the game by
        // 0.25 s.
        Clock::time_point now = Clock::now();
        // A stall (a debugger, a dragged window) is not replayed as one huge step.
        float dt = static_cast<float>(std::clamp(Seconds(now - last), 0.0, 0.25));
        last = now;
        driver.Frame(dt);
        if (eng.QuitRequested()) break;

        if (cl.screenshot && !shotStart &&
            engine::SceneManager::ActiveSceneName() == cl.screenshotScene)
            shotStart = Clock::now();
        // Repeated each frame because the game can change the level itself, for example from its
        // saved settings. A quality of 0 means none was asked for.
        if (cl.quality > 0 && engine::QualitySettings::GetQualityLevel() != cl.quality)
            engine::QualitySettings::SetQualityLevel(cl.quality);

        window.SetScreenSaverAllowed(engine::Application::sleepTimeout() !=
                                     engine::Application::kNeverSleep);
        int w = window.drawableWidth(), h = window.drawableHeight();
        driver.Draw(renderer, list, w, h);
        // Taken after drawing and before the swap, while the finished frame is still in the buffer
        // drawn to. The state is reported first, so the lines describing the picture come before
        // the screenshot line.
        if (cl.screenshot && shotStart &&
            Seconds(Clock::now() - *shotStart) >= cl.screenshotAfter) {
            renderer.Finish();
            state.Report(out);
            if (renderer.SavePng(cl.screenshot->string(), w, h, &error)) {
                out << "screenshot: " << cl.screenshot->string() << " (" << w << " x " << h << ")"
                    << std::endl;
            } else {
                out << "screenshot failed: " << error << std::endl;
                code = 1;
            }
            break;
        }
        window.SwapBuffers();
        // Only now: whoever reads a line may look at the window and find it so.
        state.Report(out);
        // The load count identifies one particular load of the scene, so the vehicle is placed
        // once per load and again after a restart or a next level. A failure here is only printed
        // and the game goes on; the headless run ends with 1 instead.
        if (!cl.startAt.empty() && engine::SceneManager::ActiveSceneName() == "GamePlay" &&
            placedIn != eng.scenes().LoadCount()) {
            placedIn = eng.scenes().LoadCount();
            if (std::string why; !PutVehicleAt(cl.startAt, &why))
                out << "--start-at: " << why << std::endl;
        }
        if (player) {
            // entered stays false until the menu's loading screen has been found, so a failed
            // attempt is repeated on the next frame.
            if (!entered && engine::SceneManager::ActiveSceneName() == "Menu") {
                game::StaticVariables::ModeID = cl.modes.empty() ? 0 : cl.modes.front();
                game::StaticVariables::LevelID = 0;
                ApplyLevelChoice(cl);
                entered = EnterGamePlayFromMenu();
            }
            // Remembered before the player's frame so that the result is printed once, on the
            // frame the level ends, and not on each frame after it.
            bool wasOver = player->ended();
            player->Frame();
            if (player->ended() && !wasOver) {
                const LevelResult& r = player->result();
                out << r.Json() << std::endl;
                int lastLevel =
                    cl.lastLevel > 0 ? cl.lastLevel : game::CurrentModeInfo().levelCount;
                // Moves on only after a completed level below the last one. With a last level of
                // 10, finishing level 9 presses next and finishing level 10 does not; a failed
                // level is not followed by another.
                if (cl.allLevels && r.complete && r.level < lastLevel) player->PressNext();
            }
        }

        int fps = engine::Application::targetFrameRate();
        if (fps > 0) {
            // Counted from the start of the frame, so the work already done is part of the wait.
            // At 60 frames per second a frame lasts about 16.7 ms: after 10 ms of work it sleeps
            // about 6.7 ms, and after 20 ms it does not sleep.
            auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(frameEnd);
        }
    }
    // Reached by every way out of the loop: a closed window, a quit request or a taken screenshot.
    eng.Shutdown();
    out << "kerbside: saved progress in " << (config.dataDir / "prefs.db").string() << std::endl;
    return code;
}

}  // namespace app
