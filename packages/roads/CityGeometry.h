#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "packages/roads/CityMeshWriter.h"
#include "packages/roads/CityPolygons.h"
#include "packages/roads/PlaceLayout.h"

namespace packages {

// What covers a point of the city's ground.
enum class CityRegion {
    Outside = 0,  // beyond the city's bounds
    Carriageway,  // asphalt at y = 0: roads, junctions, roundabout rings, lots, driveways
    Kerb,         // the kerb stones along the carriageway (raised)
    Pavement,     // raised footway between the kerb stones and the blocks
    Island,       // the raised middle of a roundabout
    Block,        // raised ground behind the pavements: buildings, yards, grass
};
constexpr int kCityRegionCount = 6;

// A box standing in the city: `center` is its middle, `size` its width (x),
// height (y) and depth (z) in its own frame, turned `yaw` degrees about y.
struct CityBox {
    engine::Vector3 center;
    engine::Vector3 size;
    float yaw = 0;
    // The four ground corners (at the box's bottom), in order round it.
    std::array<engine::Vector3, 4> Footprint() const;
};

// A building standing on a block, its front towards the street it faces.
struct CityBuilding {
    CityBox box;        // the whole building (its collider)
    std::string style;  // town, offices, harbour, suburb, industry
    int road = -1;      // the road it faces
};

// Street furniture along the pavements, and trees in the blocks' gardens.
struct CityProp {
    std::string kind;  // tree, lamp, hydrant, bench, bin
    engine::Vector3 position;
    float yaw = 0;
    float radius = 0;  // how much ground it takes
    int road = -1;     // the road whose pavement it stands on; -1 inside a block
    RoadSide side = RoadSide::Right;
};

// A zebra crossing: a strip across the carriageway at y = 0.
struct CityCrossing {
    engine::Vector3 center;
    float yaw = 0;     // along the road
    float across = 0;  // kerb to kerb
    float along = 0;   // the crossing's own width
    int road = -1;
    int junction = -1;  // the junction whose arm it crosses; -1 mid-block
    std::array<engine::Vector3, 4> Corners() const;
};

// Walkable ground for people: a pavement ring round one block, or a
// crossing, with the things standing on it that people walk round.
struct CityWalkway {
    std::string name;
    CityTriangles ground;  // walkable faces (a crossing has none: see box)
    bool isCrossing = false;
    CityBox box;  // a crossing's walkable slab
    std::vector<CityBox> obstacles;
    engine::Vector3 min, max;  // bounds on the ground
};

// One part of a place's furniture: a mesh placed in the furniture's frame.
struct CityFurniturePart {
    std::string name;
    engine::Vector3 position;
    engine::Vector3 euler;  // degrees
    CityMesh mesh;
};

// A piece of a place's furniture (a shelter, a pump, the garage) as built.
struct CityFurniture {
    std::string name;  // "Shelter", "Pump2"...
    std::string what;
    RoadPose pose;
    std::vector<CityFurniturePart> parts;
    std::vector<CityBox> colliders;  // in the furniture's frame (yaw relative to it)
    bool onPavement = false;         // people walk round it
};

// One square of the city (renderers cull whole tiles): its meshes, and the
// colliders of its raised ground, buildings and props.
struct CityTile {
    int column = 0, row = 0;
    engine::Vector3 min, max;
    CityMesh asphalt, markings, kerbs, pavements, blocks, buildings, dressing;
    // Pavements, kerb stones, islands, blocks and the kerb walls, one static mesh.
    std::vector<engine::Vector3> colliderVertices;
    std::vector<int> colliderTriangles;
    std::vector<CityBox> buildingBoxes;
    std::vector<CityBox> propBoxes;
    // The props' boxes as one static mesh: thousands of lamp posts and trunks
    // would otherwise each be an object in the physics world.
    std::vector<engine::Vector3> propVertices;
    std::vector<int> propTriangles;
    // The props of the kinds the build keeps apart (CityBuilder::Options): indices
    // into CityGeometry::props, in order, drawn here rather than in `dressing`
    // and left out of the props' boxes and mesh, so that one can be taken away
    // and put back on its own.
    std::vector<size_t> breakables;
    CityMesh breakablesLook;  // all of them standing
    // The ground regions of this tile (by CityRegion), for point queries.
    std::array<CityPaths, kCityRegionCount> regions;
};

// Everything the city is made of, built from the road graph alone (see
// CityBuilder). Plain data: the City component turns it into objects.
struct CityGeometry {
    engine::Vector3 boundsMin, boundsMax;
    float tileSize = 250;
    int columns = 0, rows = 0;
    std::vector<CityTile> tiles;  // row by row, south to north

    // Whole-city regions.
    CityPaths carriageway;
    std::vector<CityPaths> carriagewayPieces;  // connected pieces (one in a joined city)

    std::vector<CityBuilding> buildings;
    std::vector<CityProp> props;
    std::vector<CityCrossing> crossings;
    std::vector<CityWalkway> walkways;
    std::vector<std::vector<CityFurniture>> furniture;  // per place, as PlaceLayout::MakeAll
    // Kerb walls: one line per wall piece along the carriageway's outline.
    std::vector<std::array<engine::Vector3, 2>> kerbLines;

    int unfilledRegions = 0;  // outlines the tessellator refused (drawn as holes)

    CityBox ground;                  // the collider under everything, top at y = 0
    std::vector<CityBox> edgeWalls;  // round the bounds
    CityMesh edge;                   // walls and what lies beyond them

    // What lies at a point (x, z; y is ignored).
    CityRegion RegionAt(const engine::Vector3& p) const;
    const CityTile* TileAt(const engine::Vector3& p) const;
    size_t TriangleCount() const;
};

}  // namespace packages
