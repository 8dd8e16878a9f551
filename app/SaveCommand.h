#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace app {

// `kerbside save show` and `kerbside save reset --yes`. Returns the exit code.
int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                   std::ostream& out, std::ostream& err);

// Opens the store the game will use (recovering a damaged one, as the game
// would) so that a folder or file that cannot be used is found before the
// game starts. Returns the one-line reason when it cannot be used.
std::optional<std::string> PrepareSaves(const std::filesystem::path& dataDir);
// One line per key: "<key> <type> <value>", sorted by key. FormatSaves only
// reads the file (it throws when the store is missing or damaged).
std::string FormatSaves(const std::filesystem::path& storeFile);
std::string FormatEntries(const std::vector<engine::PrefsStore::Entry>& entries);

}  // namespace app
