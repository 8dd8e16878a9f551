#include "app/Paths.h"

#include <cstdlib>

namespace app {
namespace {
std::optional<std::filesystem::path> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::filesystem::path(v);
}
}  // namespace

std::filesystem::path DataDir(const std::optional<std::filesystem::path>& option) {
    if (option) return *option;
    if (auto d = Env("KERBSIDE_DATA_DIR")) return *d;
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto x = Env("XDG_DATA_HOME"); x && x->is_absolute()) return *x / "kerbside";
    if (auto h = Env("HOME")) return *h / ".local" / "share" / "kerbside";
    return std::filesystem::current_path() / "kerbside-data";
}

std::filesystem::path AssetDir(const std::optional<std::filesystem::path>& option) {
    if (option) return *option;
    if (auto d = Env("KERBSIDE_ASSET_DIR")) return *d;
    return std::filesystem::path(KERBSIDE_ASSET_DIR);
}

}  // namespace app
