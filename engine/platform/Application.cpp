#include "engine/platform/Application.h"

#include <atomic>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::atomic<int> g_targetFps{-1};
std::atomic<int> g_sleep{30};
}  // namespace

int Application::targetFrameRate() {
    return g_targetFps;
}
void Application::SetTargetFrameRate(int fps) {
    g_targetFps = fps <= 0 ? -1 : fps;
}
int Application::sleepTimeout() {
    return g_sleep;
}
void Application::SetSleepTimeout(int seconds) {
    g_sleep = seconds;
}

void Application::Quit() {
    if (Engine* e = Engine::CurrentOrNull()) e->RequestQuit();
}

const std::string& Application::identifier() {
    static const std::string id = "com.kerbside.busdriver";
    return id;
}

}  // namespace engine
