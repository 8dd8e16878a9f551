/*
 * Finds clips and controllers by name, loading each from its JSON file on first request and
 * answering from memory afterwards. Controllers get their clips through Clip, so loading one can
 * load clip files too. Registered content goes into the same maps and is therefore found before
 * any file is looked for.
 */
#include "engine/animation/AnimationLibrary.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/AssetName.h"
#include "engine/core/JsonFile.h"

namespace engine {

namespace {
nlohmann::json ReadFile(const std::filesystem::path& path) {
    nlohmann::json out;
    std::string error;
    if (!JsonFile::Read(path, out, error)) throw std::runtime_error(error);
    return out;
}
}  // namespace

AnimationLibrary::AnimationLibrary(Engine& engine)
    : root_(engine.config().assetRoot / "animation") {}

AnimationLibrary& AnimationLibrary::Current() {
    // The library belongs to the current engine and is made on first use; without an engine this
    // throws.
    return Engine::Current().Subsystem<AnimationLibrary>();
}

bool AnimationLibrary::IsValidName(const std::string& name) {
    return AssetName::IsSafe(name);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // Checked before the name becomes part of a path. Names already in the map skip the check.
    if (!IsValidName(name)) throw std::runtime_error("\"" + name + "\" is not a clip name");
    const std::filesystem::path file = root_ / "clips" / (name + ".json");
    nlohmann::json data = ReadFile(file);
    std::shared_ptr<const AnimationClip> clip;
    try {
        clip = AnimationClip::FromJson(data, name);
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    // Stored only after a successful parse, so a failed clip is read afresh on the next request.
    clips_[name] = clip;
    return clip;
}

AnimatorController AnimationLibrary::Controller(const std::string& name) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    if (!IsValidName(name)) throw std::runtime_error("\"" + name + "\" is not a controller name");
    const std::filesystem::path file = root_ / "controllers" / (name + ".json");
    nlohmann::json data = ReadFile(file);
    try {
        AnimatorController c(AnimatorController::FromJson(
            data, name, [this](const std::string& clip) { return Clip(clip); }));
        controllers_[name] = c;
        return c;
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

void AnimationLibrary::RegisterClip(std::shared_ptr<const AnimationClip> clip) {
    // Replaces a clip of the same name; holders of the old pointer keep the old clip. The pointer
    // must not be null.
    clips_[clip->name] = std::move(clip);
}

AnimatorController AnimationLibrary::RegisterController(const std::string& name,
                                                        const nlohmann::json& data) {
    // Errors pass through without a file name, as the data came from the caller.
    AnimatorController c(AnimatorController::FromJson(
        data, name, [this](const std::string& clip) { return Clip(clip); }));
    controllers_[name] = c;
    return c;
}

}  // namespace engine
