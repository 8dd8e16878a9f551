#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "packages/roads/CityGeometry.h"
#include "packages/roads/PlaceLayout.h"
#include "packages/roads/RoadGraph.h"

namespace engine {
class BoxCollider;
class GameObject;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace packages {

// The city of a scene, built from its road graph (`graph`: an asset name,
// the file is <assets>/<graph>.json) when it first runs. It makes its
// children: Ground, Roads, Markings, Kerbs, Pavements, Blocks, Buildings,
// Dressing (each a tile per square of the city), Walkways (navigation
// geometry per block and per crossing), Edge, and Places/<Name> with a
// child per slot, posed, and the place's Furniture, so code can find
// "City/Places/FuelEast/pump2". The geometry is kept per process for the
// same file, contents and breakable kinds, so a scene loaded again builds no
// city again.
//
// It runs early (execution order -950: after the scene's registry, before
// the orchestrator and anything that asks for places). A graph that cannot
// be read logs one error naming the file and the field, and builds nothing.
// The City's object is expected at the origin: the geometry is in its frame.
//
// Props of the `breakable` kinds (lamps and hydrants unless the data says
// otherwise) are drawn per tile apart from the rest of the dressing, under
// Dressing/<tile>/Breakables, each with a box collider of its own, so that
// the game can take one out (HideProp) while something else stands in its
// place, and put it back (ShowProp).
class City : public engine::Component {
public:
    struct Data;  // what one build made: graph, places, geometry

    std::string graphName = "city/City";                            // "graph" in data
    std::vector<std::string> breakableKinds = {"lamp", "hydrant"};  // "breakable" in data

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

    // A prop of the city (an index into geometry()->props: its kind, position
    // and yaw); null when there is no such prop.
    const CityProp* Prop(size_t index) const;
    // The props of the breakable kinds whose foot is within `radius` of a
    // point, by index, in increasing order.
    std::vector<size_t> BreakablePropsNear(const engine::Vector3& point, float radius) const;
    bool IsBreakable(size_t index) const;
    // Takes a breakable prop out of the city (its tile's look is made again
    // without it and its collider goes off) or puts it back. False, with an
    // error in the log, for an index that is no breakable prop.
    bool HideProp(size_t index);
    bool ShowProp(size_t index);
    bool IsHidden(size_t index) const;

    // How many builds the process has kept (tests and benchmarks).
    static size_t CachedCount();
    static void ClearCache();

protected:
    void Awake() override;

private:
    void MakeChildren();
    bool SetHidden(size_t index, bool hidden);

    std::shared_ptr<const Data> data_;
    std::vector<engine::Ref<engine::GameObject>> walkways_;
    // The breakable props' looks, one per tile, their colliders and which are out.
    struct BreakablesTile {
        engine::Ref<engine::MeshFilter> filter;
        engine::Ref<engine::MeshRenderer> renderer;
    };
    std::vector<BreakablesTile> breakablesTiles_;                  // by tile
    std::vector<int> propTile_;                                    // by prop; -1: not breakable
    std::vector<engine::Ref<engine::BoxCollider>> propColliders_;  // by prop
    std::vector<bool> hidden_;                                     // by prop
};

}  // namespace packages
