#pragma once
#include <functional>
#include <string>
#include <vector>

#include "packages/roads/CityGeometry.h"
#include "packages/roads/CityMeshWriter.h"
#include "packages/roads/PlaceLayout.h"
#include "packages/roads/RoadGraph.h"

namespace packages {

// Trees, street lamps, fire hydrants, benches and bins along the pavements,
// at each road's district spacing (no trees in the harbour or the industrial
// streets, benches where people stroll). Nothing is put inside a junction's
// rounded corners, near a crossing, on a driveway, on a place's clear
// stretch of kerb or against a place's furniture: a prop is only kept where
// all the ground it takes is pavement or kerb.
class StreetDressing {
public:
    struct Context {
        const RoadGraph* graph = nullptr;
        const std::vector<PlaceLayout>* places = nullptr;
        const std::vector<CityCrossing>* crossings = nullptr;
        const std::vector<CityBox>* keepClear = nullptr;  // place furniture on pavements
        std::function<CityRegion(const engine::Vector3&)> regionAt;
    };

    // Every kind of prop there is: "tree", "lamp", "hydrant", "bench", "bin".
    static const std::vector<std::string>& Kinds();

    static std::vector<CityProp> Place(const Context& context);
    // The prop's mesh, added to a tile's dressing.
    static void AddLook(CityMeshWriter& out, const CityProp& prop, uint32_t variant);
    // What stops a vehicle (and what people walk round).
    static CityBox Collider(const CityProp& prop);
};

}  // namespace packages
