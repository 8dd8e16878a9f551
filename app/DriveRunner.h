#pragma once
#include <ostream>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// How a drive by the autopilot went.
struct DriveResult {
    bool reached = false;
    float seconds = 0;   // of game time from the start of the drive
    float distance = 0;  // the planned route's length, metres
    int hits = 0;        // collisions with anything not tagged "Road"
    std::string reason;  // why it did not arrive
};

// Drives `vehicle` with its autopilot (added when missing) from where it
// stands to `place` in the engine's city, one physics step a frame, until it
// arrives, fails, or `maxSeconds` pass (0: four times the route at the
// vehicle's top speed, plus half a minute).
DriveResult DriveToPlace(engine::Engine& eng, engine::GameObject& vehicle, const std::string& place,
                         bool respectSpeedLimits, float maxSeconds = 0);

// The result as one JSON line:
// {"reached":true,"seconds":…,"distance_m":…,"hits":…} (and "reason" when not reached).
std::string DriveReport(const DriveResult& result);

// --level and a numbered --vehicle, set before the gameplay scene is entered.
void ApplyLevelChoice(const CommandLine& cl);
// Into the gameplay scene through the menu's loading screen, as a player's
// PLAY does; false when the scene showing has no loading screen.
bool EnterGamePlayFromMenu();
// --start-at: puts the level's vehicle at a place or slot of the city
// ("ParkingHarbour/bay3"), or 35 m before a junction ("E4") in the kerb lane
// of a road leading to it. False, with the reason in `error`, when the name
// is neither or there is no vehicle.
bool PutVehicleAt(const std::string& place, std::string* error);
// Once the gameplay scene is in: checks the --vehicle asked for is in the
// mode's list, and rebuilds the scene with it when it was given by name and
// another one was built. False (and why in `out`) when there is no such vehicle.
bool ApplyVehicleChoice(engine::Engine& eng, const CommandLine& cl, std::ostream& out);
// --drive-to: hands the level's vehicle over (as the engine button does) and
// drives it; prints the report. Returns the exit code: 0 when it arrived.
int RunDrive(engine::Engine& eng, const CommandLine& cl, std::ostream& out);

}  // namespace app
