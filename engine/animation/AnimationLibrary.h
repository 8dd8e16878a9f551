#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/EngineSubsystem.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

class Engine;

// Clips and controllers by name, read once from the engine's asset folder:
// animation/clips/<name>.json and animation/controllers/<name>.json (names
// may have folders: "figure/Walk"). Content made in code can be registered
// under a name and is then found like a file.
class AnimationLibrary : public EngineSubsystem {
public:
    explicit AnimationLibrary(Engine& engine);

    static AnimationLibrary& Current();

    // Throw std::runtime_error naming the file (and field) when a name is
    // malformed, missing or its data is wrong.
    std::shared_ptr<const AnimationClip> Clip(const std::string& name);
    AnimatorController Controller(const std::string& name);

    void RegisterClip(std::shared_ptr<const AnimationClip> clip);
    // Parses a controller from data (clips resolved as for files) and keeps it.
    AnimatorController RegisterController(const std::string& name, const nlohmann::json& data);

    // A name is letters, digits, '_', '-' and '/' between folder names; no
    // "..", no leading '/'. Names come from data files, so they must not
    // reach outside the asset folder.
    static bool IsValidName(const std::string& name);

private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
    std::map<std::string, AnimatorController> controllers_;
};

}  // namespace engine
