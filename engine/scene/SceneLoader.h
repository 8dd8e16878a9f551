#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class TemplateLibrary;
class World;

// Builds dormant object trees from scene and template data. Nothing is
// made live here: on success the caller awakens the roots; on any error
// everything built so far is deleted and SceneLoadError is thrown, so a bad
// file never half-loads.
//
// Object data:
//   {"name": "Bus", "tag": "Player", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "template": "vehicles/Bus",            (optional: start from a copy of a template)
//    "components": [{"type": "Rigidbody", "enabled": true, "fields": {"mass": 1200}}],
//    "children": [ ...objects... ]}
// References in fields: null, {"object": "Root/Child"}, {"object": ..., "component": "Type"},
// {"template": "name"}. In a template file, object paths start at the template's root
// ("." is the root itself).
class SceneLoader {
public:
    SceneLoader(World& world, TemplateLibrary& templates) : world_(world), templates_(templates) {}

    // A scene: {"objects": [ ... ]}. `file` is used in messages.
    std::vector<GameObject*> BuildScene(const nlohmann::json& data, const std::string& file);
    // A template: one object.
    GameObject* BuildTemplate(const nlohmann::json& data, const std::string& file);

    static nlohmann::json ReadJsonFile(const std::filesystem::path& path);

private:
    World& world_;
    TemplateLibrary& templates_;
};

}  // namespace engine
