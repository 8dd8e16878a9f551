#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Vector3.h"
#include "packages/roads/CityGeometry.h"
#include "packages/roads/PlaceLayout.h"
#include "packages/roads/RoadGraph.h"

namespace packages {

// The paint on the roads, as flat quads just above the asphalt.
struct CityPaint {
    std::vector<std::array<engine::Vector3, 4>> white;
    std::vector<std::array<engine::Vector3, 4>> yellow;
    std::vector<CityCrossing> crossings;
};

// Lays out the road markings: centre lines between the directions (double
// on roads of four lanes or more), dashed lines between lanes of one
// direction, stop lines where the lanes end at a junction (give-way lines at
// roundabouts), a zebra crossing on every junction arm just beyond its stop
// line where the kerbs run straight again, the roads' own mid-block
// crossings, roundabout lane circles, car-park bay lines and bus stop boxes.
// Where one road simply bends through a junction no other road joins, its
// lines run on round the bend.
class CityMarkings {
public:
    static constexpr float kHeight = 0.012f;  // above the asphalt, below the kerb
    static constexpr float kCrossingWidth = 3.0f;

    // `onCarriageway` tells whether a point of the ground is asphalt (used to
    // find where the kerbs run straight beyond a junction's rounded corners).
    static CityPaint Build(const RoadGraph& graph, const std::vector<PlaceLayout>& places,
                           const std::function<bool(const engine::Vector3&)>& onCarriageway);
};

}  // namespace packages
