#pragma once
#include <filesystem>
#include <optional>

namespace app {

// Where the program keeps the player's data: --data-dir when given, else
// $KERBSIDE_DATA_DIR, else $XDG_DATA_HOME/kerbside, else ~/.local/share/kerbside.
std::filesystem::path DataDir(const std::optional<std::filesystem::path>& option);

// Where the game's data files are: --assets, else $KERBSIDE_ASSET_DIR, else the
// folder the program was built from.
std::filesystem::path AssetDir(const std::optional<std::filesystem::path>& option);

}  // namespace app
