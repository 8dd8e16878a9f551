#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// Everything under a folder as it is now: each entry's kind, mode, size,
// modification time and content. Two snapshots are equal only when nothing
// was created, removed, renamed, written or touched in between.
//
// Reading a file closes a descriptor of it, which drops every POSIX lock this
// process holds on it (SQLite's locks among them). While this process has a
// store open, take the snapshot with Contents::Skip.
class FolderSnapshot {
public:
    enum class Contents { Read, Skip };
    explicit FolderSnapshot(const std::filesystem::path& folder,
                            Contents contents = Contents::Read);

    bool operator==(const FolderSnapshot& other) const { return entries_ == other.entries_; }
    // One line per entry, for failure messages.
    std::string Describe() const;
    // The names directly in the folder, sorted.
    std::string Names() const;

private:
    std::map<std::string, std::string> entries_;
};

}  // namespace testing_support
