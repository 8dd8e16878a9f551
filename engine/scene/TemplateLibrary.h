#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "engine/object/Ref.h"

namespace engine {

class GameObject;
class World;

// Templates (prefabs): object trees kept dormant, loaded on first use from
// `<assets>/templates/<name>.json` and copied into scenes with Instantiate.
class TemplateLibrary {
public:
    TemplateLibrary(World& world, std::filesystem::path assetRoot);
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // The template's root; throws SceneLoadError when the file is missing or
    // malformed. Names are relative paths without ".json" and may not leave
    // the templates folder.
    GameObject& Get(const std::string& name);
    bool IsLoaded(const std::string& name) const { return loaded_.count(name) != 0; }
    const std::filesystem::path& AssetRoot() const { return assetRoot_; }

private:
    World& world_;
    std::filesystem::path assetRoot_;
    std::map<std::string, Ref<GameObject>> loaded_;
    std::map<std::string, bool> loading_;
};

}  // namespace engine
