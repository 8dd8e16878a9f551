/*
 * Keeps program-wide settings in file-level atomics, which threads can read and write without a
 * lock, and hands web addresses to a replaceable opener that a mutex guards. OpenURL checks the
 * address, copies the opener and then calls the copy; callers can also run the check by itself.
 */
#include "engine/platform/Application.h"

#include <atomic>
#include <mutex>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::atomic<int> g_targetFps{-1};
std::atomic<int> g_sleep{30};
std::mutex g_openerMutex;
Application::UrlOpener g_opener;
}  // namespace

int Application::targetFrameRate() {
    return g_targetFps;
}
// Zero and every negative value are stored as -1, so the getter has one value for "no fixed rate".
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

bool Application::IsOpenableUrl(const std::string& url) {
    const bool https = url.rfind("https://", 0) == 0, http = url.rfind("http://", 0) == 0;
    if (!https && !http) return false;
    if (url.size() <= (https ? 8u : 7u) || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f || c == '"' || c == '\\' || c == '`') return false;
    return true;
}

void Application::SetUrlOpener(UrlOpener opener) {
    std::lock_guard<std::mutex> lock(g_openerMutex);
    g_opener = std::move(opener);
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("not opening '" + url + "': only plain http and https addresses are opened");
        return false;
    }
    UrlOpener opener;
    {
        // The opener is called after the lock is released, so it may itself call SetUrlOpener
        // without deadlocking.
        std::lock_guard<std::mutex> lock(g_openerMutex);
        opener = g_opener;
    }
    if (!opener) {
        Log::Info("would open " + url + " (no opener in this build)");
        return false;
    }
    if (!opener(url)) {
        Log::Warning("could not open " + url);
        return false;
    }
    return true;
}

}  // namespace engine
