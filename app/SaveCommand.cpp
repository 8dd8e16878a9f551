#include "app/SaveCommand.h"

#include <charconv>
#include <sstream>

#include "engine/prefs/PrefsStore.h"

namespace app {

namespace {
std::string FloatText(float f) {
    // Shortest text that reads back as the same float (0.17 prints as 0.17).
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}
}  // namespace

std::string FormatSaves(const std::filesystem::path& storeFile) {
    engine::PrefsStore store(storeFile);
    return FormatEntries(store.All());
}

std::string FormatEntries(const std::vector<engine::PrefsStore::Entry>& entries) {
    std::ostringstream out;
    for (const auto& e : entries) {
        out << e.key << ' ' << engine::PrefsStore::TypeName(e.type) << ' ';
        switch (e.type) {
            case engine::PrefsStore::Type::Int:
                out << e.intValue;
                break;
            case engine::PrefsStore::Type::Float:
                out << FloatText(e.floatValue);
                break;
            case engine::PrefsStore::Type::Text:
                out << '"' << e.textValue << '"';
                break;
        }
        out << '\n';
    }
    return out.str();
}

int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                   std::ostream& out, std::ostream& err) {
    std::filesystem::path file = dataDir / "prefs.db";
    if (args.size() == 1 && args[0] == "show") {
        if (!std::filesystem::exists(file)) {
            out << "no saved progress yet at " << file.string() << "\n";
            return 0;
        }
        out << FormatSaves(file);
        return 0;
    }
    if (!args.empty() && args[0] == "reset") {
        if (args.size() != 2 || args[1] != "--yes") {
            err << "save reset starts the player's progress again; run 'kerbside save reset --yes' "
                   "to confirm (the old saves are kept aside)\n";
            return 2;
        }
        if (!std::filesystem::exists(file)) {
            out << "no saved progress at " << file.string() << "; nothing to reset\n";
            return 0;
        }
        engine::PrefsStore store(file);
        std::filesystem::path aside = store.ResetAside();
        out << "old saved progress kept at " << aside.string() << "\n"
            << "fresh saved progress at " << file.string() << "\n";
        return 0;
    }
    err << "usage: kerbside save show | kerbside save reset --yes [--data-dir DIR]\n";
    return 2;
}

}  // namespace app
