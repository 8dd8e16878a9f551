#pragma once
#include <vector>

#include "packages/roads/CityPolygons.h"
#include "packages/roads/PlaceLayout.h"
#include "packages/roads/RoadGraph.h"

namespace packages {

// The ground plan of the city: which part of the ground is road, kerb,
// pavement, island or block. Every region is clipped to the city's bounds
// and they tile the bounds without overlapping.
//
// Roads are their segments' centre lines widened to the road's width; at
// each junction the arms are joined and their inside corners rounded with
// the junction's own corner radius (a closing: grown then shrunk by the
// radius, kept to the junction's surroundings so every junction keeps its
// own radius). Roundabouts are a disc with the island taken out. Pavements
// are the same plan widened by each road's pavement, with the corner radius
// less the pavement, so the footway keeps its width round every corner.
class CityOutlines {
public:
    // How wide the kerb stones along the carriageway are.
    static constexpr float kKerbStone = 0.25f;

    CityPaths roads;        // roads, junctions and whole roundabout discs
    CityPaths lots;         // the places' asphalt: lots and driveways
    CityPaths islands;      // roundabout islands (kerb stones included)
    CityPaths carriageway;  // roads and lots, islands taken out
    CityPaths kerbs;        // kerb stones along roads and round islands
    CityPaths pavements;
    CityPaths islandGrass;  // islands inside their kerb stones
    CityPaths blocks;       // everything behind the pavements
    CityPaths walkable;     // pavements and kerb stones beside roads

    static CityOutlines Build(const RoadGraph& graph, const std::vector<PlaceLayout>& places);
};

}  // namespace packages
