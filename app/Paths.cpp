#include "app/Paths.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace app {
namespace {
std::optional<std::filesystem::path> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::filesystem::path(v);
}

bool HoldsGameData(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "scenes" / "build.json", ec);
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

std::filesystem::path ProgramPath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

std::filesystem::path AssetDir(const std::optional<std::filesystem::path>& option) {
    return AssetDir(option, ProgramPath());
}

std::filesystem::path AssetDir(const std::optional<std::filesystem::path>& option,
                               const std::filesystem::path& program) {
    if (option) return *option;
    if (auto d = Env("KERBSIDE_ASSET_DIR")) return *d;
    if (!program.empty()) {
        std::filesystem::path installed =
            program.parent_path().parent_path() / "share" / "kerbside";
        if (HoldsGameData(installed)) return installed.lexically_normal();
        // The program the build made, where it made it: its source tree's data,
        // even when a copy of the game is installed on the machine too.
        std::error_code ec;
        if (std::filesystem::equivalent(program.parent_path(), KERBSIDE_BUILD_PROGRAM_DIR, ec))
            return std::filesystem::path(KERBSIDE_ASSET_DIR);
    }
    // XDG's data folders: the user's own first, then the system's, in order.
    std::vector<std::filesystem::path> xdg;
    if (auto x = Env("XDG_DATA_HOME"); x && x->is_absolute()) xdg.push_back(*x);
    std::string dirs =
        Env("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "/usr/local/share:/usr/share";
    std::stringstream list(dirs);
    for (std::string dir; std::getline(list, dir, ':');)
        if (!dir.empty() && std::filesystem::path(dir).is_absolute()) xdg.emplace_back(dir);
    for (const auto& base : xdg)
        if (HoldsGameData(base / "kerbside")) return base / "kerbside";
    // Nothing installed: the source tree's data (a build run from elsewhere).
    return std::filesystem::path(KERBSIDE_ASSET_DIR);
}

}  // namespace app
