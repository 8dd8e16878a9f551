#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the user asked for on the command line.
struct CommandLine {
    enum class Command { Play, Save, Help, Version };
    Command command = Command::Play;
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetDir;
    uint32_t seed = 0x6b657262u;
    float seconds = 2.0f;     // per mode, headless
    std::vector<int> modes;   // headless: which modes to play (all when empty)
    bool stopAtMenu = false;  // headless: start-up only
    // ---- the window build
    int width = 1280, height = 720;
    bool fullScreen = false;
    bool gles = false;  // draw through OpenGL ES 3.0, as a phone would
    int quality = 0;    // 1 to 3; 0 keeps the game's own setting
    std::optional<std::filesystem::path> screenshot;  // write a PNG and quit...
    float screenshotAfter = 5.0f;                     // ...this many seconds after...
    std::string screenshotScene;                      // ...this scene opened (empty: the start)
    std::vector<std::string> saveArgs;
    // ---- the frame-rate benchmark
    bool benchmark = false;  // drive a fixed route in the window, uncapped, and print the figures
    int benchmarkFrames = 600;  // frames measured
    // ---- headless driving
    int level = 0;                   // the mode's level, from 1 (0: the first)
    std::string vehicle;             // by number from 1 or by name (empty: the saved choice)
    std::string driveTo;             // drive the autopilot from the level's start to this place
    bool ignoreSpeedLimits = false;  // the autopilot drives at the vehicle's pace
    bool autoplay = false;           // play the level(s) as a player would, by the autopilot
    bool trace = false;              // with autoplay: what the player does, on stderr
    std::string startAt;             // once the level runs, the vehicle goes to this place
    bool allLevels = false;          // --level all or A-B: levels in order, up to lastLevel
    int lastLevel = 0;               // 0: the mode's last

    // Returns an error text when the arguments make no sense.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static const char* Usage();
};

}  // namespace app
