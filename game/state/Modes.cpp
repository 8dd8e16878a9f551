/*
 * Holds the table of per-mode rules and the lookups that read it. FindMode does the range check,
 * and the other lookups by mode build on it, each with its own answer for a number that has no
 * row: ModeInfoOf and CurrentModeInfo fall back to the Career row, ModesName to a fixed word. A
 * row's position doubles as its mode number, so the order is checked while compiling.
 * CurrentModeInfo reads StaticVariables::ModeID afresh on each call, so its answer follows a
 * change of mode at once.
 */
#include "game/state/Modes.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "game/state/StaticVariables.h"

namespace game {

namespace {
using SV = StaticVariables;
using VT = VehicleType;

// clang-format off
constexpr std::array<ModeInfo, 5> kModes = {{
    {.mode = Modes::Career, .name = "Career",
     .levelCount = 30, .levels = LevelSource::List, .levelParent = LevelParent::Career,
     .unlockKey = &SV::LevelsPrefs, .bestTimePrefix = "levelcompleteTime", .title = nullptr,
     .star2Seconds = 180, .star3Always = false, .speedStar = true,
     .clock = true, .coinCounter = true, .vehicles = VT::PassengerVehicle, .backToModeScreen = false,
     .city = true, .petrolPumps = true, .parkingLot = false, .stopsOff = false, .farClipPlane = 0},
    {.mode = Modes::Parking, .name = "Parking",
     .levelCount = 40, .levels = LevelSource::List, .levelParent = LevelParent::Parking,
     .unlockKey = &SV::LevelsParkingPrefs, .bestTimePrefix = "parklevelcompTime", .title = nullptr,
     .star2Seconds = 60, .star3Always = false, .speedStar = false,
     .clock = true, .coinCounter = false, .vehicles = VT::PassengerVehicle, .backToModeScreen = false,
     .city = false, .petrolPumps = false, .parkingLot = true, .stopsOff = true, .farClipPlane = 500},
    {.mode = Modes::Free, .name = "Free",
     .levelCount = 1, .levels = LevelSource::FreeModeTemplate, .levelParent = LevelParent::Career,
     .unlockKey = nullptr, .bestTimePrefix = nullptr, .title = "FREE MODE",
     .star2Seconds = -1, .star3Always = false, .speedStar = false,
     .clock = false, .coinCounter = false, .vehicles = VT::PassengerVehicle, .backToModeScreen = true,
     .city = true, .petrolPumps = true, .parkingLot = false, .stopsOff = false, .farClipPlane = 0},
    {.mode = Modes::OpenWorld, .name = "OpenWorld",
     .levelCount = 1, .levels = LevelSource::OpenWorldTemplate, .levelParent = LevelParent::Career,
     .unlockKey = nullptr, .bestTimePrefix = nullptr, .title = "OPEN WORLD",
     .star2Seconds = -1, .star3Always = false, .speedStar = false,
     .clock = false, .coinCounter = false, .vehicles = VT::PassengerVehicle, .backToModeScreen = false,
     .city = true, .petrolPumps = true, .parkingLot = false, .stopsOff = false, .farClipPlane = 0},
    {.mode = Modes::Delivery, .name = "Delivery",
     .levelCount = 10, .levels = LevelSource::List, .levelParent = LevelParent::Delivery,
     .unlockKey = &SV::LevelsDeliveryPrefs, .bestTimePrefix = "deliverylevelcompTime", .title = nullptr,
     .star2Seconds = 180, .star3Always = true, .speedStar = false,
     .clock = true, .coinCounter = false, .vehicles = VT::DeliveryVehicle, .backToModeScreen = false,
     .city = true, .petrolPumps = true, .parkingLot = false, .stopsOff = true, .farClipPlane = 0},
}};
// clang-format on

// Rows are looked up by the enum's value.
constexpr bool RowsInEnumOrder() {
    for (size_t k = 0; k < kModes.size(); ++k)
        if (static_cast<size_t>(kModes[k].mode) != k) return false;
    return true;
}
// Two swapped rows stop the build here instead of giving a mode another mode's rules. A row left
// out is caught as well: the unfilled last entry would be zeroed, so index 4 would claim to be
// Career, which is 0. A new mode needs its row at the matching index and a larger array size.
static_assert(RowsInEnumOrder(), "mode rows must follow the order of Modes");
}  // namespace

// The span points at static storage, so it and the rows stay valid for the whole run.
std::span<const ModeInfo> AllModes() {
    return kModes;
}

const ModeInfo* FindMode(int id) {
    // Ids 0 to 4 pass. The negative test has to come before the cast below, where -1 would turn
    // into a huge index.
    if (id < 0 || id >= static_cast<int>(kModes.size())) return nullptr;
    return &kModes[static_cast<size_t>(id)];
}

// The fallback matters only for a number cast to Modes: 9 gives the Career row, with nothing
// logged.
const ModeInfo& ModeInfoOf(Modes m) {
    const ModeInfo* row = FindMode(static_cast<int>(m));
    return row ? *row : kModes[0];
}

const ModeInfo& CurrentModeInfo() {
    if (const ModeInfo* row = FindMode(SV::ModeID)) return *row;
    // Called every frame by some readers: say it once per wrong number.
    static int reported = 0;
    static bool any = false;
    // Compares with the number last reported, so many frames at 7 log one error and a change to 9
    // logs another.
    if (!any || reported != SV::ModeID) {
        engine::Log::Error("StaticVariables::ModeID " + std::to_string(SV::ModeID) +
                           " is not a game mode; playing it as Career");
        reported = SV::ModeID;
        any = true;
    }
    return kModes[0];
}

// The returned text is a literal, so callers may keep the pointer and must not free it.
const char* ModesName(Modes m) {
    const ModeInfo* row = FindMode(static_cast<int>(m));
    return row ? row->name : "Unknown";
}

}  // namespace game
