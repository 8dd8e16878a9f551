/*
 * Turns a link name into an address and hands it to the platform's opener. Open asks Address,
 * which reads the file named by File on each call. Failed lookups are logged and come back as an
 * empty string, which Open turns into false.
 */
#include "game/menus/MenuLinks.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace game {

namespace {
// A package identifier is letters, digits, dots and underscores; anything
// else must never reach an address.
bool PlainIdentifier(const std::string& id) {
    if (id.empty()) return false;
    // Given "my-app" the hyphen fails the test. The cast matters because isalnum is undefined for
    // negative char values.
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
    return true;
}
}  // namespace

std::filesystem::path MenuLinks::File() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->config().assetRoot / "config" / "Links.json" : std::filesystem::path();
}

std::string MenuLinks::Address(const std::string& name) {
    // Read on each press: a press is rare and the file is tiny.
    nlohmann::json data;
    std::string error;
    std::filesystem::path file = File();
    // An empty path skips the read, so error is still blank and the log says "no game data".
    if (file.empty() || !engine::JsonFile::Read(file, data, error)) {
        engine::Log::Error("menu links: " + (error.empty() ? "no game data" : error));
        return "";
    }
    const nlohmann::json* links =
        data.is_object() && data.contains("links") ? &data["links"] : nullptr;
    // The order counts: contains must pass before the [] lookup, which is undefined for a missing
    // key on a const json.
    if (!links || !links->is_object() || !links->contains(name) || !(*links)[name].is_string()) {
        engine::Log::Error("menu links: no link '" + name + "' in " + file.string());
        return "";
    }
    return (*links)[name].get<std::string>();
}

bool MenuLinks::Open(const std::string& name, Suffix suffix) {
    std::string url = Address(name);
    if (url.empty()) return false;
    if (suffix == Suffix::PackageIdentifier) {
        const std::string& id = engine::Application::identifier();
        if (!PlainIdentifier(id)) {
            engine::Log::Error("menu links: the package identifier '" + id + "' is not plain");
            return false;
        }
        url += id;
    }
    return engine::Application::OpenURL(url);
}

}  // namespace game
