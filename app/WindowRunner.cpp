#include "app/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/Paths.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderList.h"
#include "engine/scene/SceneManager.h"
#include "packages/vehicle/DrivingKeyboard.h"

namespace app {

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}
}  // namespace

int RunWindow(const CommandLine& cl, std::ostream& out) {
    engine::EngineConfig config;
    config.assetRoot = AssetDir(cl.assetDir);
    config.dataDir = DataDir(cl.dataDir);
    config.seed = cl.seed;
    engine::Engine eng(config);

    engine::Window::Options wo;
    wo.width = cl.width;
    wo.height = cl.height;
    wo.fullScreen = cl.fullScreen;
    wo.gles = cl.gles;
    engine::Window window(wo);
    engine::GlRenderer renderer;
    out << "kerbside: " << renderer.Description() << " (" << window.driverName() << "), "
        << window.drawableWidth() << " x " << window.drawableHeight() << "\n"
        << "kerbside: assets " << config.assetRoot.string() << ", saved progress "
        << (config.dataDir / "prefs.db").string() << std::endl;
    eng.Subsystem<engine::AudioSystem>().OpenDevice();
    window.onFocusChanged = [&eng](bool focused) { eng.SetApplicationPaused(!focused); };
    // The driving controls read the keyboard (and a pad's stick and triggers) through the engine's
    // input.
    packages::DrivingKeyboard::Get().SetSource([] {
        using engine::Input;
        packages::DrivingKeyboard::Keys k;
        float h = Input::GetAxisRaw("Horizontal"), v = Input::GetAxisRaw("Vertical");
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
    // The game's settings may have chosen a level already; the command line wins.
    if (cl.quality > 0) engine::QualitySettings::SetQualityLevel(cl.quality);

    engine::FrameDriver driver(eng);
    engine::RenderList list;
    engine::InputSystem& input = eng.Subsystem<engine::InputSystem>();
    std::string shownScene;
    Clock::time_point last = Clock::now();
    std::optional<Clock::time_point> shotStart;
    if (cl.screenshot && cl.screenshotScene.empty()) shotStart = last;
    int code = 0;
    while (true) {
        if (!window.PollEvents(input)) break;
        Clock::time_point now = Clock::now();
        // A stall (a debugger, a dragged window) is not replayed as one huge step.
        float dt = static_cast<float>(std::clamp(Seconds(now - last), 0.0, 0.25));
        last = now;
        driver.Frame(dt);
        if (eng.QuitRequested()) break;

        std::string scene = engine::SceneManager::ActiveSceneName();
        if (scene != shownScene) {
            shownScene = scene;
            out << "scene: " << scene << std::endl;
            if (cl.screenshot && !shotStart && scene == cl.screenshotScene)
                shotStart = Clock::now();
        }
        if (cl.quality > 0 && engine::QualitySettings::GetQualityLevel() != cl.quality)
            engine::QualitySettings::SetQualityLevel(cl.quality);

        window.SetScreenSaverAllowed(engine::Application::sleepTimeout() !=
                                     engine::Application::kNeverSleep);
        int w = window.drawableWidth(), h = window.drawableHeight();
        driver.Draw(renderer, list, w, h);
        if (cl.screenshot && shotStart &&
            Seconds(Clock::now() - *shotStart) >= cl.screenshotAfter) {
            renderer.Finish();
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

        int fps = engine::Application::targetFrameRate();
        if (fps > 0) {
            auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(frameEnd);
        }
    }
    eng.Shutdown();
    out << "kerbside: saved progress in " << (config.dataDir / "prefs.db").string() << std::endl;
    return code;
}

}  // namespace app
