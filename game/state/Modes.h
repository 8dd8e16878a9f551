#pragma once
#include <span>
#include <string>

#include "game/state/VehicleType.h"

namespace game {

// The game modes; also the value of StaticVariables::ModeID.
enum class Modes : int { Career = 0, Parking = 1, Free = 2, OpenWorld = 3, Delivery = 4 };

// Where a mode's level comes from: picked by LevelID from a level list, or
// the one template of a single-level mode.
enum class LevelSource { List, FreeModeTemplate, OpenWorldTemplate };

// The orchestrator's level parents: where a mode's level list sits and where
// its created level goes.
enum class LevelParent { Career, Parking, Delivery };

// What a mode means, one row per mode. Code that acts differently by mode
// reads the row instead of testing the mode's number, so a mode's rules are
// all in one place (Modes.cpp).
struct ModeInfo {
    Modes mode;
    const char* name;  // the member name, also used in analytics event names

    // ---- levels
    int levelCount;  // levels the mode is made of; 1 for a single-level mode
    LevelSource levels;
    LevelParent levelParent;       // the list's (or single level's) parent
    const std::string* unlockKey;  // saved count of unlocked levels; null: no level progress
    const char* bestTimePrefix;    // saved best time is this + LevelID; null: none kept
    const char* title;             // objective panel heading; null: "LEVEL" and the number

    // ---- results
    int star2Seconds;  // second star at or under this many elapsed seconds; -1: never
    bool star3Always;  // third star whatever happened; else only when the level earned it
    bool speedStar;    // the speed meter may earn the third star

    // ---- the level and the HUD
    bool clock;             // the level runs a countdown
    bool coinCounter;       // the HUD's coin counter counts
    VehicleType vehicles;   // the vehicle list the mode drives from
    bool backToModeScreen;  // leaving by home, garage or next opens the menu's mode screen

    // ---- what the orchestrator switches
    bool city, petrolPumps, parkingLot;
    bool stopsOff;       // the stop system goes off; else it stays as the scene has it
    float farClipPlane;  // the main camera's far clip plane; 0: as the scene has it

    bool HasLevelList() const { return levels == LevelSource::List; }
    int LastLevel() const { return levelCount - 1; }
    // A skip moves on from any level up to the second to last; the last is replayed.
    int SkipLimit() const { return levelCount - 2; }
};

// Every mode's row, in the order of the enum.
std::span<const ModeInfo> AllModes();
// The row of a mode value; every member of Modes has one.
const ModeInfo& ModeInfoOf(Modes m);
// The row of a mode number from data or the run state; null when it is no mode.
const ModeInfo* FindMode(int id);
// The row of StaticVariables::ModeID. A number that is no mode is an error in
// the log (once per number) and plays as Career, the first mode.
const ModeInfo& CurrentModeInfo();

// Member name as used in analytics event names ("Career", "OpenWorld", ...);
// "Unknown" for a value that is no mode.
const char* ModesName(Modes m);

}  // namespace game
