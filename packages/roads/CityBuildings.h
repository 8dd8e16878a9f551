#pragma once
#include <vector>

#include "packages/roads/CityGeometry.h"
#include "packages/roads/RoadGraph.h"

namespace packages {

// Fills the blocks with buildings along their street edges. Each street
// edge of a block takes a row of buildings with the district's frontage,
// depth and height ranges, set back a little from the pavement and spaced
// the district's way (terraced in town, detached houses in the suburbs,
// sheds and factories well apart); behind it stand one or two more rows, 30 m
// further in each (town blocks take three rows, the rest two), so the middle
// of a block is a courtyard rather than a field. A building is only kept
// when it lies wholly on its block and clear of every other building and of
// `keepClear` (place furniture that stands on blocks); rows skip past what
// does not fit.
class CityBuildings {
public:
    static std::vector<CityBuilding> Place(const RoadGraph& graph, const CityPaths& blocks,
                                           const std::vector<CityBox>& keepClear);
    // Whether two boxes overlap seen from above (touching is not overlapping).
    static bool Overlap(const CityBox& a, const CityBox& b, float margin = 0);
};

}  // namespace packages
