#pragma once
#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/AsyncOperation.h"

namespace engine {

class World;
class TemplateLibrary;

// Scenes by name and by build index. Files live at
// `<assets>/scenes/<name>.json`; the build list (name per index) is
// `<assets>/scenes/build.json`. Loads requested during a frame happen at its
// end: every scene object is destroyed (persistent ones stay), the new scene
// is built and its objects come alive. A scene that fails to load leaves the
// current one in place and logs one error naming the file and the field.
class SceneManager {
public:
    SceneManager(World& world, TemplateLibrary& templates, std::filesystem::path assetRoot);
    ~SceneManager();

    static SceneManager& Current();

    // ---- the calls game code uses
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::string ActiveSceneName();
    static int ActiveSceneBuildIndex();

    // Loads at once (outside a frame); returns false and sets `error` on failure.
    bool LoadNow(const std::string& name, std::string* error = nullptr);
    // Called by the frame loop at the end of each frame.
    void ProcessPending();

    const std::vector<std::string>& BuildList() const { return build_; }
    std::string NameForIndex(int index) const;
    int IndexOfName(const std::string& name) const;
    std::filesystem::path SceneFile(const std::string& name) const;
    void SetWaitForBackgroundLoads(bool wait) { waitForBackground_ = wait; }
    // Number of scenes built so far (tests use it to see that a load happened).
    int LoadCount() const { return loads_; }

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::future<nlohmann::json> parsed;
        std::shared_ptr<std::atomic<float>> readProgress;
        bool async = false;
    };
    bool Activate(const std::string& name, const nlohmann::json& data, std::string* error);
    std::shared_ptr<AsyncOperation> StartAsync(const std::string& name);

    World& world_;
    TemplateLibrary& templates_;
    std::filesystem::path assetRoot_;
    std::vector<std::string> build_;
    std::string active_;
    std::vector<Pending> pending_;
    int loads_ = 0;
    bool waitForBackground_ = false;
    SceneManager* previous_ = nullptr;
};

}  // namespace engine
