#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace app {

// `kerbside save show` and `kerbside save reset --yes`. Returns the exit code.
int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                   std::ostream& out, std::ostream& err);

// One line per key: "<key> <type> <value>", sorted by key.
std::string FormatSaves(const std::filesystem::path& storeFile);
std::string FormatEntries(const std::vector<engine::PrefsStore::Entry>& entries);

}  // namespace app
