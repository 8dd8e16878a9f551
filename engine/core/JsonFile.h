#pragma once
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Reads the game's JSON data files (comments allowed). Every failure, a
// syntax error as much as a number no type can hold ("1e400"), becomes one
// message naming the file, the line and column, and where in the data it
// happened, instead of the parser's bare exception.
class JsonFile {
public:
    // One open object or list on the way from the top of the document to the
    // place of an error.
    struct Step {
        bool isList = false;
        std::string key;   // objects: the key being read
        long index = 0;    // lists: the item being read
        std::string name;  // objects: their "name" text, when read already
        std::string type;  // objects: their "type" text, when read already
    };
    // Turns the open steps into words ("object 'HUD/Pause', field 'color'").
    using Describe = std::function<std::string(const std::vector<Step>&)>;

    // The document, or false with `error` set. `label` names the source in
    // messages; without `describe` the place is given as a key path.
    static bool Parse(const std::string& text, const std::string& label, nlohmann::json& out,
                      std::string& error, const Describe& describe = nullptr);
    static bool Read(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                     const Describe& describe = nullptr);

    // "materials.Asphalt.color", "clips[2].keys".
    static std::string KeyPath(const std::vector<Step>& steps);
};

}  // namespace engine
