#include "support/FolderSnapshot.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace testing_support {

namespace {

// One entry in words: kind, mode, size, modification time and, for a file
// whose contents are read, a hash of them.
std::string Entry(const std::filesystem::path& p, FolderSnapshot::Contents contents) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return "gone";
    std::string line = S_ISDIR(st.st_mode) ? "folder" : S_ISREG(st.st_mode) ? "file" : "other";
    line += " mode " + std::to_string(st.st_mode & 07777) + ", " + std::to_string(st.st_size) +
            " bytes, modified " + std::to_string(st.st_mtim.tv_sec) + "." +
            std::to_string(st.st_mtim.tv_nsec);
    if (S_ISREG(st.st_mode) && contents == FolderSnapshot::Contents::Read) {
        std::ifstream in(p, std::ios::binary);
        line += ", content " + std::to_string(std::hash<std::string>{}(
                                   std::string(std::istreambuf_iterator<char>(in), {})));
    }
    return line;
}

}  // namespace

FolderSnapshot::FolderSnapshot(const std::filesystem::path& folder, Contents contents) {
    namespace fs = std::filesystem;
    // The folder itself too: a file made and removed again still changes its time.
    entries_["."] = Entry(folder, contents);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
         it.increment(ec))
        entries_[fs::relative(it->path(), folder).string()] = Entry(it->path(), contents);
}

std::string FolderSnapshot::Describe() const {
    std::string out;
    for (const auto& [name, line] : entries_) out += name + ": " + line + "\n";
    return out;
}

std::string FolderSnapshot::Names() const {
    std::string out;
    for (const auto& [name, line] : entries_)
        if (name != "." && name.find('/') == std::string::npos) out += name + " ";
    return out;
}

}  // namespace testing_support
