#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// Everything under a folder as it is now: each entry's kind, mode, size,
// modification time and content. Two snapshots are equal only when nothing
// was created, removed, renamed, written or touched in between.
class FolderSnapshot {
public:
    explicit FolderSnapshot(const std::filesystem::path& folder);

    bool operator==(const FolderSnapshot& other) const { return entries_ == other.entries_; }
    // One line per entry, for failure messages.
    std::string Describe() const;
    // The names directly in the folder, sorted.
    std::string Names() const;

private:
    std::map<std::string, std::string> entries_;
};

}  // namespace testing_support
