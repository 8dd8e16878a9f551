#include "app/CommandLine.h"

#include <charconv>

namespace app {
namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

const char* CommandLine::Usage() {
    return "usage: kerbside [options]            play the game\n"
           "       kerbside save show            list saved progress (key, type, value)\n"
           "       kerbside save reset --yes     keep the old saves aside, start fresh\n"
           "\n"
           "options:\n"
           "  --headless          run without a window and print what happens\n"
           "  --seconds S         headless: seconds to play each mode (default 2)\n"
           "  --mode M            headless: play only mode M (0 Career, 1 Parking, 2 Free,\n"
           "                      3 Open world, 4 Delivery); may be given more than once\n"
           "  --stop-at-menu      headless: stop once the menu is reached (start-up only)\n"
           "  --data-dir DIR      where saved progress lives\n"
           "  --assets DIR        where the game's data files are\n"
           "  --seed N            seed of the random source\n"
           "  --version, --help\n";
}

std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args,
                                              CommandLine& out) {
    size_t k = 0;
    if (!args.empty() && args[0] == "save") {
        out.command = Command::Save;
        out.saveArgs.assign(args.begin() + 1, args.end());
        // save takes --data-dir too
        std::vector<std::string> rest;
        for (size_t j = 0; j < out.saveArgs.size(); ++j) {
            if (out.saveArgs[j] == "--data-dir") {
                if (j + 1 >= out.saveArgs.size()) return "--data-dir needs a folder";
                out.dataDir = out.saveArgs[++j];
            } else {
                rest.push_back(out.saveArgs[j]);
            }
        }
        out.saveArgs = rest;
        return std::nullopt;
    }
    auto value = [&](const std::string& flag) -> std::optional<std::string> {
        if (k + 1 >= args.size()) return std::nullopt;
        (void)flag;
        return args[++k];
    };
    for (; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--help" || a == "-h") {
            out.command = Command::Help;
        } else if (a == "--version") {
            out.command = Command::Version;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--stop-at-menu") {
            out.stopAtMenu = true;
        } else if (a == "--data-dir" || a == "--assets" || a == "--seed" || a == "--seconds" ||
                   a == "--mode") {
            auto v = value(a);
            if (!v) return a + " needs a value";
            if (a == "--data-dir") out.dataDir = *v;
            if (a == "--assets") out.assetDir = *v;
            if (a == "--seed" && !ParseNumber(*v, out.seed)) return "--seed needs a whole number";
            if (a == "--seconds" && (!ParseNumber(*v, out.seconds) || out.seconds <= 0))
                return "--seconds needs a positive number";
            if (a == "--mode") {
                int m = -1;
                if (!ParseNumber(*v, m) || m < 0 || m > 4) return "--mode needs 0 to 4";
                out.modes.push_back(m);
            }
        } else {
            return "unknown argument '" + a + "'";
        }
    }
    return std::nullopt;
}

}  // namespace app
