#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "packages/roads/CityGeometry.h"
#include "packages/roads/PlaceLayout.h"
#include "packages/roads/RoadGraph.h"

namespace engine {
class GameObject;
}

namespace packages {

// The city of a scene, built from its road graph (`graph`: an asset name,
// the file is <assets>/<graph>.json) when it first runs. It makes its
// children: Ground, Roads, Markings, Kerbs, Pavements, Blocks, Buildings,
// Dressing (each a tile per square of the city), Walkways (navigation
// geometry per block and per crossing), Edge, and Places/<Name> with a
// child per slot, posed, and the place's Furniture, so code can find
// "City/Places/FuelEast/pump2". The geometry is kept per process for the
// same file and contents, so a scene loaded again builds no city again.
//
// It runs early (execution order -950: after the scene's registry, before
// the orchestrator and anything that asks for places). A graph that cannot
// be read logs one error naming the file and the field, and builds nothing.
// The City's object is expected at the origin: the geometry is in its frame.
class City : public engine::Component {
public:
    struct Data;  // what one build made: graph, places, geometry

    std::string graphName = "city/City";  // "graph" in data

    // The last City that ran; missing once it is destroyed.
    static City* Instance();

    bool built() const { return data_ != nullptr; }
    // Empty until built.
    const RoadGraph& graph() const;
    const std::vector<PlaceLayout>& places() const;
    const CityGeometry* geometry() const;

    // "MarketNorth/wait3" (or a bare place name: its first driving target).
    struct Lookup {
        RoadPose pose;
        std::string error;  // empty when found
        bool ok() const { return error.empty(); }
    };
    Lookup Resolve(const std::string& ref) const;

    // The walkway objects (blocks' footways, crossings) within `radius` of a
    // point, for a navigation surface over just that part of the city.
    std::vector<engine::GameObject*> WalkwaysNear(const engine::Vector3& point, float radius) const;

    // How many builds the process has kept (tests and benchmarks).
    static size_t CachedCount();
    static void ClearCache();

protected:
    void Awake() override;

private:
    void MakeChildren();

    std::shared_ptr<const Data> data_;
    std::vector<engine::Ref<engine::GameObject>> walkways_;
};

}  // namespace packages
