/*
 * Builds the road and lane graphs that tests run on, one from JSON text held here and one from the
 * game's asset folder. Each call parses its road graph afresh, and the places are laid out on that
 * same graph before the lanes are built from both.
 */
#include "support/TestCity.h"

#include <string>

#include "packages/roads/PlaceLayout.h"

namespace testcity {

// A place's "at" is metres along its road from the first junction of the path: Cross starts at W,
// x = -200, so 300 puts EastStop at x = 100.
const char* const kSquareTown = R"({
  "bounds": [[-300, -300], [300, 300]],
  "districts": {"town": {}},
  "junctions": {"SW": [-200, -200], "S": [0, -200], "SE": [200, -200], "E": [200, 0],
                "NE": [200, 200], "N": [0, 200], "NW": [-200, 200], "W": [-200, 0], "M": [0, 0]},
  "roads": [
    {"name": "Ring", "path": ["SW", "S", "SE", "E", "NE", "N", "NW", "W", "SW"]},
    {"name": "Avenue", "lanes": [2, 2], "path": ["S", "M", "N"]},
    {"name": "Cross", "path": ["W", "M", "E"]}
  ],
  "places": [
    {"name": "EastStop", "kind": "stop", "road": "Cross", "at": 300, "side": "right"},
    {"name": "WestStop", "kind": "stop", "road": "Cross", "at": 100, "side": "left"},
    {"name": "NorthStop", "kind": "stop", "road": "Avenue", "at": 320, "side": "right"}
  ]
})";

packages::RoadGraph SquareTownRoads() {
    return packages::RoadGraph::Parse(kSquareTown, "square-town.json");
}

packages::LaneGraph SquareTown() {
    packages::RoadGraph g = SquareTownRoads();
    return packages::LaneGraph::Build(g, packages::PlaceLayout::MakeAll(g));
}

packages::RoadGraph CityRoads() {
    return packages::RoadGraph::Load(std::string(KERBSIDE_ASSET_DIR) + "/city/City.json");
}

packages::LaneGraph City() {
    packages::RoadGraph g = CityRoads();
    return packages::LaneGraph::Build(g, packages::PlaceLayout::MakeAll(g));
}

}  // namespace testcity
