/*
 * Builds a template tree on first request and hands back the cached root afterwards. Get reads the
 * JSON through a SceneLoader that is given this library, so a template that contains others can
 * come back into Get while it is still being built. The destructor passes the roots that still
 * resolve to the world for deletion.
 */
#include "engine/scene/TemplateLibrary.h"

#include <vector>

#include "engine/core/AssetName.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

TemplateLibrary::TemplateLibrary(World& world, std::filesystem::path assetRoot)
    : world_(world), assetRoot_(std::move(assetRoot)) {}

TemplateLibrary::~TemplateLibrary() {
    std::vector<GameObject*> roots;
    for (auto& [name, ref] : loaded_)
        if (GameObject* g = ref.Get()) roots.push_back(g);
    world_.DeleteDormant(roots);
}

GameObject& TemplateLibrary::Get(const std::string& name) {
    auto it = loaded_.find(name);
    // An entry whose Ref no longer resolves falls through and is built again from its file.
    if (it != loaded_.end())
        if (GameObject* g = it->second.Get()) return *g;
    // Names come from data files: keep them inside the templates folder.
    if (!AssetName::IsSafe(name))
        throw SceneLoadError("template name '" + name + "' is not a plain relative name");
    // If a contains b and b contains a, the second Get("a") finds its flag still set, and the
    // throw ends the recursion.
    if (loading_[name]) throw SceneLoadError("template '" + name + "' contains a copy of itself");
    std::filesystem::path file = assetRoot_ / "templates" / (name + ".json");
    loading_[name] = true;
    try {
        SceneLoader loader(world_, *this);
        GameObject* root = loader.BuildTemplate(SceneLoader::ReadJsonFile(file), file.string());
        loading_[name] = false;
        loaded_[name] = root;
        return *root;
    } catch (...) {
        // Without this reset, a later Get after a failed load would report a cycle instead of
        // trying the file again.
        loading_[name] = false;
        throw;
    }
}

}  // namespace engine
