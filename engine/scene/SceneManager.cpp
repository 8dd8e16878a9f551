/*
 * Queues scene loads and swaps the world's scene content when they are processed. The static calls
 * find the manager through one global pointer and add a request to a shared queue; an async
 * request also starts reading and parsing its file on another thread. Nothing changes in the world
 * until ProcessPending takes requests from the front and passes the parsed data to Activate, which
 * builds the new objects, unloads the old scene and awakens the new one. An async caller follows
 * its load through the AsyncOperation it was given, which carries progress, error and completion.
 */
#include "engine/scene/SceneManager.h"

#include <fstream>
#include <stdexcept>

#include "engine/core/AssetName.h"
#include "engine/core/Log.h"
#include "engine/object/World.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {
// The manager that the static calls act on; null while none exists, in which case Current throws.
SceneManager* g_scenes = nullptr;

// Scenes sit side by side in one folder: an asset name without folders.
bool SafeSceneName(const std::string& name) {
    return AssetName::IsSafe(name) && name.find('/') == std::string::npos;
}

// Reads the file in pieces so a loading screen can show real progress.
nlohmann::json ReadWithProgress(const std::filesystem::path& file, std::atomic<float>& progress) {
    // Opened at the end so that tellg gives the size, and in binary so that this size matches the
    // bytes read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw SceneLoadError(file.string() + ": cannot be read (missing or not accessible)");
    auto size = static_cast<size_t>(in.tellg());
    in.seekg(0);
    std::string text(size, '\0');
    size_t done = 0;
    const size_t chunk = 64 * 1024;
    // Reading covers the first 0.8 of progress. A 160 KiB file takes three steps: 64 KiB gives
    // 0.32, 128 KiB gives 0.64 and 160 KiB gives 0.8. An empty file skips the loop, so there is no
    // division by zero.
    while (done < size) {
        size_t n = std::min(chunk, size - done);
        in.read(text.data() + done, static_cast<std::streamsize>(n));
        done += n;
        progress = 0.8f * static_cast<float>(done) / static_cast<float>(size);
    }
    auto j = SceneLoader::ParseJson(text, file.string());
    progress = 0.9f;
    return j;
}
}  // namespace

// The newest manager becomes the current one and remembers the one it replaced, which the
// destructor puts back. The build list is optional: without it no index resolves, but scenes can
// still be loaded by name.
SceneManager::SceneManager(World& world, TemplateLibrary& templates, std::filesystem::path root)
    : world_(world), templates_(templates), assetRoot_(std::move(root)), previous_(g_scenes) {
    g_scenes = this;
    std::filesystem::path list = assetRoot_ / "scenes" / "build.json";
    if (std::filesystem::exists(list)) {
        try {
            auto j = SceneLoader::ReadJsonFile(list);
            for (auto& n : j.at("scenes")) build_.push_back(n.get<std::string>());
        } catch (const std::exception& e) {
            Log::Error(list.string() + ": build list unusable: " + e.what());
        }
    }
}

SceneManager::~SceneManager() {
    // Requests made by LoadScene carry an empty future, and waiting on one is not allowed, hence
    // the valid() check.
    for (auto& p : pending_)
        if (p.parsed.valid()) p.parsed.wait();
    if (g_scenes == this) g_scenes = previous_;
}

SceneManager& SceneManager::Current() {
    if (!g_scenes) throw std::logic_error("no engine is running: scenes need one");
    return *g_scenes;
}

// An empty result means that the index is out of range; both index overloads turn it into an
// error.
std::string SceneManager::NameForIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(build_.size())) return {};
    return build_[static_cast<size_t>(index)];
}

// Gives the first match if a name is listed twice, and -1 for a scene that is not in the build
// list, even if it is the active one.
int SceneManager::IndexOfName(const std::string& name) const {
    for (size_t k = 0; k < build_.size(); ++k)
        if (build_[k] == name) return static_cast<int>(k);
    return -1;
}

std::filesystem::path SceneManager::SceneFile(const std::string& name) const {
    return assetRoot_ / "scenes" / (name + ".json");
}

void SceneManager::LoadScene(const std::string& name) {
    SceneManager& s = Current();
    if (!SafeSceneName(name)) {
        Log::Error("LoadScene: '" + name + "' is not a scene name");
        return;
    }
    // Only the name is checked here. The file is not opened until ProcessPending reaches the
    // entry, so a missing scene is reported then.
    s.pending_.push_back({name, nullptr, {}, nullptr, false});
}

void SceneManager::LoadScene(int buildIndex) {
    SceneManager& s = Current();
    std::string name = s.NameForIndex(buildIndex);
    if (name.empty()) {
        Log::Error("LoadScene: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Current().StartAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    SceneManager& s = Current();
    std::string name = s.NameForIndex(buildIndex);
    if (name.empty()) {
        // A bad index still yields an operation, already done and with its error set, so the
        // caller can poll it like any other.
        auto op = std::make_shared<AsyncOperation>();
        op->error_ = "no scene at build index " + std::to_string(buildIndex);
        op->done_ = true;
        Log::Error("LoadSceneAsync: " + op->error_);
        return op;
    }
    return s.StartAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::StartAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    if (!SafeSceneName(name)) {
        op->error_ = "'" + name + "' is not a scene name";
        op->done_ = true;
        Log::Error("LoadSceneAsync: " + op->error_);
        return op;
    }
    auto progress = std::make_shared<std::atomic<float>>(0.0f);
    std::filesystem::path file = SceneFile(name);
    // The worker captures copies of the path and of the shared progress pointer, never the manager
    // or the queue entry, so the entry can move within the queue while the read goes on.
    Pending p{name, op, {}, progress, true};
    p.parsed = std::async(std::launch::async,
                          [file, progress] { return ReadWithProgress(file, *progress); });
    pending_.push_back(std::move(p));
    return op;
}

std::string SceneManager::ActiveSceneName() {
    return Current().active_;
}
int SceneManager::ActiveSceneBuildIndex() {
    SceneManager& s = Current();
    return s.IndexOfName(s.active_);
}

bool SceneManager::Activate(const std::string& name, const nlohmann::json& data,
                            std::string* error) {
    SceneLoader loader(world_, templates_);
    std::vector<GameObject*> roots;
    try {
        // Built dormant first: a bad file must not cost the player the scene they are in.
        roots = loader.BuildScene(data, SceneFile(name).string());
    } catch (const SceneLoadError& e) {
        Log::Error(std::string("scene not loaded: ") + e.what());
        if (error) *error = e.what();
        return false;
    }
    // From here on the old scene is gone, so everything that can throw SceneLoadError has to come
    // before this line. The name is set before Awaken, so ActiveSceneName already gives the new
    // scene if it is asked during awakening.
    world_.UnloadScene();
    active_ = name;
    ++loads_;
    world_.Awaken(roots, ObjectSpace::Scene);
    Log::Info("scene loaded: " + name);
    return true;
}

// Reads, parses and activates in one blocking call. On failure the current scene stays, and the
// reason is logged and also copied to error unless that is null.
bool SceneManager::LoadNow(const std::string& name, std::string* error) {
    if (!SafeSceneName(name)) {
        if (error) *error = "'" + name + "' is not a scene name";
        Log::Error("LoadScene: '" + name + "' is not a scene name");
        return false;
    }
    nlohmann::json data;
    try {
        data = SceneLoader::ReadJsonFile(SceneFile(name));
    } catch (const SceneLoadError& e) {
        Log::Error(std::string("scene not loaded: ") + e.what());
        if (error) *error = e.what();
        return false;
    }
    return Activate(name, data, error);
}

void SceneManager::ProcessPending() {
    // Loads are taken in request order; one that is still reading holds the
    // ones behind it, like a queue. A load asked for while a scene comes alive
    // waits for the next frame, so a scene that loads itself cannot spin here.
    size_t budget = pending_.size();
    while (!pending_.empty() && budget-- > 0) {
        Pending& p = pending_.front();
        if (!p.async) {
            // The name is copied because erasing the entry leaves p referring to nothing usable.
            std::string name = p.name;
            pending_.erase(pending_.begin());
            LoadNow(name);
            continue;
        }
        if (waitForBackground_) p.parsed.wait();
        // A zero wait only asks whether the worker has finished. Just the front entry has its
        // progress copied to its operation; those behind it are not updated until they reach the
        // front.
        if (p.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            p.op->progress_ = p.readProgress->load();
            return;
        }
        nlohmann::json data;
        try {
            data = p.parsed.get();
        } catch (const SceneLoadError& e) {
            p.op->error_ = e.what();
            p.op->done_ = true;
            Log::Error(std::string("scene not loaded: ") + e.what());
            pending_.erase(pending_.begin());
            continue;
        }
        // Reading and parsing end at 0.9; the operation reaches 1.0 only once the scene has been
        // activated.
        p.op->progress_ = 0.9f;
        if (!p.op->allowSceneActivation) {
            // Keep the parsed data until activation is allowed.
            std::promise<nlohmann::json> keep;
            // get() has emptied the future, so the data goes into a new one that is ready at once.
            // The next call then passes the same checks and tests allowSceneActivation again
            // without rereading the file. Until it is allowed, the requests behind this one wait
            // too.
            keep.set_value(std::move(data));
            p.parsed = keep.get_future();
            return;
        }
        std::string error;
        bool ok = Activate(p.name, data, &error);
        p.op->error_ = error;
        p.op->progress_ = ok ? 1.0f : p.op->progress_;
        p.op->done_ = true;
        pending_.erase(pending_.begin());
    }
}

}  // namespace engine
