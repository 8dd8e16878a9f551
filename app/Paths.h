#pragma once
#include <filesystem>
#include <optional>

namespace app {

// Where the program keeps the player's data: --data-dir when given, else
// $KERBSIDE_DATA_DIR, else $XDG_DATA_HOME/kerbside, else ~/.local/share/kerbside.
std::filesystem::path DataDir(const std::optional<std::filesystem::path>& option);

// Where the game's data files are: --assets, else $KERBSIDE_ASSET_DIR, else
// ../share/kerbside beside the program (an installed game), else kerbside/
// in one of the XDG data folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS), else
// the source tree the program was built from (running from the build folder).
// A folder counts only when it holds the scene list (scenes/build.json).
std::filesystem::path AssetDir(const std::optional<std::filesystem::path>& option);
// The same, with the program's own path given (tests).
std::filesystem::path AssetDir(const std::optional<std::filesystem::path>& option,
                               const std::filesystem::path& program);

// The running program's own file (from /proc/self/exe), or "" when unknown.
std::filesystem::path ProgramPath();

}  // namespace app
