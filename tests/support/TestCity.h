#pragma once
// Cities for the lane, route and autopilot tests: a small square town and
// the game's own city.
#include "packages/roads/LaneGraph.h"
#include "packages/roads/RoadGraph.h"

namespace testcity {

// A 400 m square of ring road (one lane each way) round a middle junction M
// at (0, 0): Avenue runs south to north through it with two lanes each way,
// Cross west to east with one. EastStop is on Cross 100 m east of M (served
// eastbound), WestStop 100 m west of M (served westbound), NorthStop on
// Avenue 120 m north of M (served northbound).
extern const char* const kSquareTown;

packages::RoadGraph SquareTownRoads();
packages::LaneGraph SquareTown();
// assets/city/City.json.
packages::RoadGraph CityRoads();
packages::LaneGraph City();

}  // namespace testcity
