#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/JsonFile.h"

namespace engine {

class GameObject;
class TemplateLibrary;
class World;

// Builds dormant object trees from scene and template data. Nothing is
// made live here: on success the caller awakens the roots; on any error
// everything built so far is deleted and SceneLoadError is thrown, so a bad
// file never half-loads. Every message names the file, the object path and,
// where it applies, the component and the field; so do syntax errors and
// numbers out of range, with the line and column.
//
// Object data:
//   {"name": "Bus", "tag": "Player", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "template": "vehicles/Bus",            (optional: start from a copy of a template)
//    "override": { ... },                   (optional, with "template": changes to the copy)
//    "components": [{"type": "Rigidbody", "enabled": true, "fields": {"mass": 1200}}],
//    "children": [ ...objects... ]}
// Beside "template", "components" and "children" are added to the copy and
// the other keys set the copy's own root.
//
// An override changes what the template brought, by name:
//   "override": {
//     "components": {"Text": {"text": "GO"}, "Button": {"enabled": false}},
//     "children": {
//       "Label": {"active": false, "position": [0, 4, 0],
//                 "components": {"Text": {"fontSize": 20}},
//                 "children": {"Icon": { ...the same form, any depth... }},
//                 "addComponents": [ ...component entries... ],
//                 "addChildren": [ ...objects... ]}}}
// Components are named by type; "AudioSource[1]" picks the second of a type
// on one object. A component's override holds field values, plus "enabled"
// for the component's own switch. A child's override may also set its
// "active", "tag", "layer", "position", "rotation" and "scale". A child or
// component type the copy does not have, or an unknown field, fails the load.
// Templates may themselves be built on templates with overrides.
//
// Objects nest at most kMaxDepth levels (a top-level object is level 1),
// counting what templates bring; deeper data fails the load.
//
// References in fields: null, {"object": "Root/Child"}, {"object": ..., "component": "Type"},
// {"template": "name"}. In a template file, object paths start at the template's root
// ("." is the root itself). Override values are read the same way, in the file
// that holds the override.
class SceneLoader {
public:
    SceneLoader(World& world, TemplateLibrary& templates) : world_(world), templates_(templates) {}

    // A scene: {"objects": [ ... ]}. `file` is used in messages.
    std::vector<GameObject*> BuildScene(const nlohmann::json& data, const std::string& file);
    // A template: one object.
    GameObject* BuildTemplate(const nlohmann::json& data, const std::string& file);

    static constexpr int kMaxDepth = 64;

    // Scene and template files; both throw SceneLoadError naming the place.
    static nlohmann::json ReadJsonFile(const std::filesystem::path& path);
    static nlohmann::json ParseJson(const std::string& text, const std::string& file);
    // "object 'HUD/Pause', component 'Image', field 'color'" for a place in such a file.
    static std::string DescribePlace(const std::vector<JsonFile::Step>& steps);

private:
    World& world_;
    TemplateLibrary& templates_;
};

}  // namespace engine
