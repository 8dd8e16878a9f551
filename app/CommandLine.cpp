/*
 * Turns the argument list into a CommandLine by walking it once with a shared index, then checking
 * the finished options against each other. Parse deals with the save command on a path of its own;
 * otherwise names it does not know go to ParseDrivingOption, which may move the same index past a
 * value. Combinations are judged after the walk, so the order in which options were given does not
 * matter to them. The first problem found is returned as text, and `out` then keeps whatever was
 * stored before it.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {
// The whole of `s` must be one number: from_chars takes no leading space or plus sign, and an
// empty string is an error. `out` may change even when this returns false, since "12x" stores 12
// before the end test refuses it.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// Seconds for the run's clocks: finite, at least 0 (above 0 when `above`)
// and at most an hour, so a run always ends.
constexpr float kMostSeconds = 3600.0f;
// A benchmark needs a few frames of each kind (see BenchmarkRunner) and must end.
constexpr int kFewestFrames = 10, kMostFrames = 100000;
// Parses into a local first, so a refused value leaves `out` as it was. With `above` false 0
// passes, as for --after; with `above` true it is refused, as for --seconds.
bool ParseSeconds(const std::string& s, float& out, bool above) {
    float v = 0;
    // from_chars reads "inf" and "nan" as valid floats, so isfinite has to turn them away.
    if (!ParseNumber(s, v) || !std::isfinite(v) || v > kMostSeconds) return false;
    if (above ? !(v > 0) : !(v >= 0)) return false;
    out = v;
    return true;
}
// The options of a headless drive. Returns whether args[k] was one of
// them (k moves past its value); `error` says what is wrong with it.
bool ParseDrivingOption(const std::vector<std::string>& args, size_t& k, CommandLine& out,
                        std::optional<std::string>& error) {
    const std::string& a = args[k];
    if (a == "--ignore-speed-limits") {
        out.ignoreSpeedLimits = true;
        return true;
    }
    if (a == "--trace") {
        out.trace = true;
        return true;
    }
    if (a == "--autoplay") {
        out.autoplay = true;
        return true;
    }
    // Unknown names leave before `k` moves or `error` is set, so the caller can report the
    // argument itself.
    if (a != "--level" && a != "--vehicle" && a != "--drive-to" && a != "--start-at") return false;
    // An empty value counts as missing. The option was still recognised, so the answer is true and
    // the problem is in `error`.
    if (k + 1 >= args.size() || args[k + 1].empty()) {
        error = a + " needs a value";
        return true;
    }
    const std::string& v = args[++k];
    size_t dash = v.find('-');
    if (a == "--level" && v == "all") {
        out.allLevels = true;
        out.level = 1;
    } else if (a == "--level" && dash != std::string::npos && dash > 0) {
        // A range "A-B": from level A to level B.
        out.allLevels = true;
        // With "2-5" the dash is at 1, so "2" goes to `level` and "5" to `lastLevel`. "2-" fails
        // on its empty second half, "2-5-7" because "5-7" is not one number, and "5-2" on the
        // order test. "-3" has its dash at 0, so it skips this branch and is refused below as a
        // plain level under 1.
        if (!ParseNumber(v.substr(0, dash), out.level) ||
            !ParseNumber(v.substr(dash + 1), out.lastLevel) || out.level < 1 ||
            out.lastLevel < out.level)
            error = "--level A-B needs two level numbers from 1, A at most B";
    } else if (a == "--level" && (!ParseNumber(v, out.level) || out.level < 1)) {
        error = "--level needs a level number from 1, or all";
    }
    if (a == "--vehicle") out.vehicle = v;
    if (a == "--drive-to") out.driveTo = v;
    if (a == "--start-at") out.startAt = v;
    return true;
}

std::optional<std::string> CheckDrivingOptions(const CommandLine& out) {
    // Level 0 means none was given, since the parser refuses numbers below 1. A range or "all"
    // counts too, as both set `level`.
    bool driving = out.level > 0 || !out.vehicle.empty() || !out.driveTo.empty();
    // The window plays a chosen level only by the autopilot (its tests watch it).
    if (driving && !out.headless && !out.autoplay)
        return "--level, --vehicle and --drive-to go with --headless or --autoplay";
    // The test above lets --drive-to through in the window when --autoplay is there, so this one
    // is still needed.
    if (!out.driveTo.empty() && !out.headless) return "--drive-to goes with --headless";
    // No --mode at all passes. Entries are counted as given, so naming the same mode twice is
    // refused too.
    if ((driving || out.autoplay) && out.modes.size() > 1)
        return "--level, --vehicle, --drive-to and --autoplay take one --mode";
    if (out.autoplay && !out.driveTo.empty()) return "--autoplay and --drive-to exclude each other";
    if (out.allLevels && !out.autoplay) return "--level all (or A-B) goes with --autoplay";
    if (out.trace && !out.autoplay) return "--trace goes with --autoplay";
    if (out.ignoreSpeedLimits && out.driveTo.empty() && !out.autoplay)
        return "--ignore-speed-limits goes with --drive-to or --autoplay";
    return std::nullopt;
}

}  // namespace

// The limits and defaults in this text are written by hand, apart from the checks in Parse and the
// defaults in CommandLine, so a change there needs the same change here. The string is a literal:
// the pointer stays valid and must not be freed.
const char* CommandLine::Usage() {
    return "usage: kerbside [options]            play the game\n"
           "       kerbside save show            list saved progress (key, type, value)\n"
           "       kerbside save reset --yes     keep the old saves aside, start fresh\n"
           "\n"
           "options:\n"
           "  --headless          run without a window and print what happens\n"
           "  --width W, --height H  window size in pixels (default 1280 x 720)\n"
           "  --fullscreen        start in full screen (F11 or Alt+Enter toggles)\n"
           "  --quality Q         graphics quality 1 (low) to 3 (high)\n"
           "  --gles              draw through OpenGL ES 3.0 instead of desktop OpenGL\n"
           "  --screenshot FILE   write a PNG of the window and quit, --after S seconds\n"
           "                      (default 5, at most 3600) after the start, or after\n"
           "                      the scene named by --after-scene NAME opened\n"
           "  --seconds S         headless: seconds to play each mode (default 2, at most\n"
           "                      3600)\n"
           "  --mode M            headless: play only mode M (0 Career, 1 Parking, 2 Free,\n"
           "                      3 Open world, 4 Delivery); may be given more than once\n"
           "  --stop-at-menu      headless: stop once the menu is reached (start-up only)\n"
           "  --level L           play level L (from 1) of the mode (headless or --autoplay)\n"
           "  --vehicle V         headless: drive vehicle V (number from 1, or its name)\n"
           "  --drive-to PLACE    headless: the autopilot drives from the level's start to\n"
           "                      PLACE (\"MarketNorth\", \"ParkingHarbour/bay14\") and prints\n"
           "                      one JSON line; exit 0 when it arrived\n"
           "  --autoplay          play the level as a player would: OK, START, then the\n"
           "                      autopilot along the path shown; headless prints one\n"
           "                      JSON line per level (exit 0 when every level completed)\n"
           "  --level all         with --autoplay: every level of the mode, in order\n"
           "                      (--level A-B: levels A to B)\n"
           "  --start-at PLACE    once the level runs, put the vehicle at PLACE (a place or\n"
           "                      slot, or a junction's name: just before it)\n"
           "  --ignore-speed-limits  with --drive-to or --autoplay: drive at the vehicle's\n"
           "                      own pace\n"
           "  --trace             with --autoplay: say on stderr what the player does and\n"
           "                      why a stop's boarding stalls\n"
           "  --benchmark         measure the frame rate: drive a fixed route through the\n"
           "                      city with traffic in the window, as fast as it can draw,\n"
           "                      and print one JSON line (with --quality, --width, --height)\n"
           "  --frames N          with --benchmark: frames to measure (default 600)\n"
           "  --data-dir DIR      where saved progress lives\n"
           "  --assets DIR        where the game's data files are\n"
           "  --seed N            seed of the random source\n"
           "  --version, --help\n";
}

// Expects `args` without the program name, as the first entry is compared with "save". A repeated
// --width keeps the last value, while each --mode adds one.
std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args,
                                              CommandLine& out) {
    size_t k = 0;
    // This path returns before the option checks, so anything after "save" other than --data-dir
    // stays in `saveArgs` unjudged.
    if (!args.empty() && args[0] == "save") {
        out.command = Command::Save;
        out.saveArgs.assign(args.begin() + 1, args.end());
        // save takes --data-dir too
        std::vector<std::string> rest;
        // Takes --data-dir out wherever it stands and keeps the rest in order: "--data-dir D reset
        // --yes" sets `dataDir` to D and leaves "reset" and "--yes".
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
    // Moves the shared `k` onto the value, so the loop's own step then goes past it. At the end of
    // the list it returns nothing and leaves `k` alone. The next argument is taken whatever it
    // looks like, so "--width -5" reaches the range test.
    auto value = [&](const std::string& flag) -> std::optional<std::string> {
        if (k + 1 >= args.size()) return std::nullopt;
        (void)flag;
        return args[++k];
    };
    // The stored values can't show whether an option was given: "--after 5" leaves the same 5 as
    // the default. These flags keep the two apart for the checks after the loop.
    bool afterGiven = false, afterSceneGiven = false, framesGiven = false;
    for (; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help or --version, so a later bad argument still gives an
            // error, and the later of the two decides the command.
            out.command = Command::Help;
        } else if (a == "--version") {
            out.command = Command::Version;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--stop-at-menu") {
            out.stopAtMenu = true;
        } else if (a == "--fullscreen") {
            out.fullScreen = true;
        } else if (a == "--gles") {
            out.gles = true;
        } else if (a == "--benchmark") {
            out.benchmark = true;
        } else if (a == "--frames") {
            auto v = value(a);
            if (!v || !ParseNumber(*v, out.benchmarkFrames) ||
                out.benchmarkFrames < kFewestFrames || out.benchmarkFrames > kMostFrames)
                return "--frames needs a whole number from 10 to 100000";
            framesGiven = true;
        } else if (a == "--width" || a == "--height" || a == "--quality" || a == "--screenshot" ||
                   a == "--after" || a == "--after-scene") {
            auto v = value(a);
            if (!v) return a + " needs a value";
            if (a == "--width" &&
                (!ParseNumber(*v, out.width) || out.width < 320 || out.width > 7680))
                return "--width needs a whole number from 320 to 7680";
            if (a == "--height" &&
                (!ParseNumber(*v, out.height) || out.height < 180 || out.height > 4320))
                return "--height needs a whole number from 180 to 4320";
            // 0 is refused although it is the default: leaving the option out is how the game's
            // own setting is kept.
            if (a == "--quality" &&
                (!ParseNumber(*v, out.quality) || out.quality < 1 || out.quality > 3))
                return "--quality needs 1, 2 or 3";
            if (a == "--screenshot") {
                if (v->empty()) return "--screenshot needs a file name";
                out.screenshot = *v;
            }
            if (a == "--after" && !ParseSeconds(*v, out.screenshotAfter, false))
                return "--after needs a number of seconds from 0 to 3600";
            if (a == "--after-scene") out.screenshotScene = *v;
            if (a == "--after") afterGiven = true;
            if (a == "--after-scene") afterSceneGiven = true;
        } else if (a == "--data-dir" || a == "--assets" || a == "--seed" || a == "--seconds" ||
                   a == "--mode") {
            auto v = value(a);
            if (!v) return a + " needs a value";
            if (a == "--data-dir") out.dataDir = *v;
            if (a == "--assets") out.assetDir = *v;
            // `seed` is an unsigned 32-bit number, so a minus sign or a value above 4294967295
            // fails to parse.
            if (a == "--seed" && !ParseNumber(*v, out.seed)) return "--seed needs a whole number";
            if (a == "--seconds" && !ParseSeconds(*v, out.seconds, true))
                return "--seconds needs a number of seconds above 0, at most 3600";
            if (a == "--mode") {
                int m = -1;
                if (!ParseNumber(*v, m) || m < 0 || m > 4) return "--mode needs 0 to 4";
                out.modes.push_back(m);
            }
        } else if (std::optional<std::string> error; ParseDrivingOption(args, k, out, error)) {
            if (error) return error;
        } else {
            return "unknown argument '" + a + "'";
        }
    }
    // The benchmark test further down does not look at --drive-to, --trace or
    // --ignore-speed-limits. It relies on this call, which lets them pass only with --headless or
    // --autoplay, and the benchmark refuses both.
    if (auto error = CheckDrivingOptions(out)) return error;
    if ((afterGiven || afterSceneGiven) && !out.screenshot)
        return "--after and --after-scene go with --screenshot";
    if (out.screenshot && out.headless)
        return "--screenshot needs the window (leave out --headless)";
    if (framesGiven && !out.benchmark) return "--frames goes with --benchmark";
    // Its own route on a fresh save, so every run measures the same frames.
    if (out.benchmark &&
        (out.headless || out.screenshot || out.autoplay || out.level > 0 || !out.vehicle.empty() ||
         !out.startAt.empty() || !out.modes.empty() || out.dataDir || out.stopAtMenu))
        return "--benchmark drives its own route in the window on a fresh save: it takes only "
               "--quality, --width, --height, --frames, --gles, --fullscreen, --seed and --assets";
    return std::nullopt;
}

}  // namespace app
