/*
 * Shows, resets and checks the saved progress kept in prefs.db under the data folder. The show
 * path opens the store read-only and turns its entries into text, while reset and the start-up
 * check open it for writing, which may set a damaged file aside. Store errors arrive as exceptions
 * and leave here as one line of text or an exit code.
 */
#include "app/SaveCommand.h"

#include <charconv>
#include <exception>
#include <optional>
#include <sstream>

#include "engine/prefs/PrefsStore.h"

namespace app {

namespace {
std::string FloatText(float f) {
    // Shortest text that reads back as the same float (0.17 prints as 0.17).
    char buf[64];
    // to_chars writes no terminating null, so the string is built from the range up to r.ptr. The
    // shortest form of a float fits easily in 64 characters.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}
}  // namespace

std::string FormatSaves(const std::filesystem::path& storeFile) {
    engine::PrefsStore::Options options = engine::PrefsStore::DefaultOptions();
    options.access = engine::PrefsStore::Access::ReadOnly;
    return FormatEntries(engine::PrefsStore(storeFile, options).All());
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

std::optional<std::string> PrepareSaves(const std::filesystem::path& dataDir) {
    try {
        // Opening is the whole test. The store is closed again at the end of this block, before
        // the caller goes on to start an engine on the same folder.
        engine::PrefsStore store(dataDir / "prefs.db");
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                   std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = dataDir / "prefs.db";
    // Every failure below is one line on stderr and exit code 1.
    auto failed = [&err](const std::exception& e) {
        err << "kerbside: " << e.what() << "\n";
        return 1;
    };
    // Arguments are checked before the store is touched: a wrong command returns 2, and so does a
    // reset without exactly one further argument, --yes.
    const bool reset = !args.empty() && args[0] == "reset";
    if (!(args.size() == 1 && args[0] == "show") && !reset) {
        err << "usage: kerbside save show | kerbside save reset --yes [--data-dir DIR]\n";
        return 2;
    }
    if (reset && (args.size() != 2 || args[1] != "--yes")) {
        err << "save reset starts the player's progress again; run 'kerbside save reset --yes' "
               "to confirm (the old saves are kept aside)\n";
        return 2;
    }
    try {
        // Checked first because a missing store is a normal answer with exit code 0, whereas
        // FormatSaves would throw on it. It also means that reset creates nothing when there is
        // nothing to reset.
        if (!engine::PrefsStore::StoreExists(file)) {
            out << (reset ? "no saved progress at " + file.string() + "; nothing to reset\n"
                          : "no saved progress yet at " + file.string() + "\n");
            return 0;
        }
        if (!reset) {
            // Looking only: a damaged store is reported and left exactly as it is.
            out << FormatSaves(file);
            return 0;
        }
        engine::PrefsStore store(file);
        if (store.RecoveredFrom()) {
            // Opening already set the damaged file aside; a fresh store is what reset gives.
            out << "saved progress at " << file.string() << " was damaged; it was kept at "
                << store.RecoveredFrom()->string() << "\n"
                << "fresh saved progress at " << file.string() << "\n";
            return 0;
        }
        // Reached only when the store opened undamaged; a recovered one returned above, so a
        // single reset does not set two files aside.
        const std::filesystem::path aside = store.ResetAside();
        out << "old saved progress kept at " << aside.string() << "\n"
            << "fresh saved progress at " << file.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        return failed(e);
    }
}

}  // namespace app
