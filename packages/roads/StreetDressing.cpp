/*
 * Walks both sides of every road segment, tries a spot for each kind of prop at its spacing and
 * keeps those that pass all the tests. Place runs the cheap distance tests first, then checks the
 * ground under the prop and finally its collider against furniture and props already placed.
 * Collider and AddLook turn a kept prop into a box and into meshes, both from its kind, position
 * and yaw. Nothing is random, so the same graph and context give the same props.
 */
#include "packages/roads/StreetDressing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/render/ProceduralMesh.h"
#include "packages/roads/CityBuildings.h"

namespace packages {

using engine::Color;
using engine::MeshShape;
using engine::MeshSpec;
using engine::Vector3;

namespace {

struct Kind {
    const char* name;
    float spacing;   // metres between two along one side; 0 = none
    float fromKerb;  // how far back from the kerb line
    // A fraction of the spacing, not metres.
    float phase;     // where the first one stands
};

bool Strolling(const std::string& style) {
    return style == "town" || style == "offices" || style == "suburb";
}

// The ground a prop takes: half its width across the pavement and half its
// length along it.
Vector3 Extent(const std::string& kind) {
    if (kind == "tree") return {0.7f, 0, 0.7f};
    if (kind == "bench") return {0.35f, 0, 0.95f};
    if (kind == "bin") return {0.3f, 0, 0.3f};
    return {0.25f, 0, 0.25f};  // lamp, hydrant
}

// True where two segments of one road simply meet. Such a joint has no corners to keep free, so
// props may stand right up to it.
bool Bends(const RoadGraph& g, int junction) {
    const RoadJunction& j = g.junctions()[junction];
    return !j.IsRoundabout() && j.segments.size() == 2 &&
           g.segments()[j.segments[0]].road == g.segments()[j.segments[1]].road;
}

// The map owns the meshes for the rest of the run, and adding entries does not move existing ones,
// so a returned reference stays good.
const engine::Mesh& Shape(MeshShape shape, Vector3 size, float radius, int segments) {
    // Each shape once: every prop of a kind shares the same source geometry.
    static std::map<std::string, engine::MeshRef> cache;
    MeshSpec desc{shape, size, radius, segments};
    auto it = cache.find(desc.Key());
    if (it == cache.end())
        it = cache.emplace(desc.Key(), engine::ProceduralMesh::Build(desc)).first;
    return *it->second;
}

}  // namespace

const std::vector<std::string>& StreetDressing::Kinds() {
    static const std::vector<std::string> kinds = {"tree", "lamp", "hydrant", "bench", "bin"};
    return kinds;
}

std::vector<CityProp> StreetDressing::Place(const Context& cx) {
    const RoadGraph& g = *cx.graph;
    std::vector<CityProp> out;
    for (size_t si = 0; si < g.segments().size(); ++si) {
        const RoadSegment& seg = g.segments()[si];
        const Road& road = g.roads()[seg.road];
        const RoadDistrict& district = g.DistrictOf(road);
        const float len = seg.centre.length();
        const float half = road.width() * 0.5f;
        const bool stroll = Strolling(district.style);
        // The order is a priority: a later kind gives way to an earlier one already standing
        // there, so lamps keep their rhythm and trees lose a spot beside them.
        const std::vector<Kind> kinds = {
            {"lamp", district.lampSpacing, 0.55f, 0.0f},
            {"tree", district.treeSpacing, road.pavement * 0.5f, 0.5f},
            {"hydrant", 115.0f, 0.45f, 0.3f},
            {"bench", stroll ? 70.0f : 0.0f, road.pavement - 0.5f, 0.6f},
            {"bin", stroll ? 70.0f : 0.0f, road.pavement - 0.4f, 0.65f},
        };
        for (float side : {1.0f, -1.0f}) {
            const RoadSide placeSide = side > 0 ? RoadSide::Right : RoadSide::Left;
            // Props are compared only with those on this side of this segment, which start at this
            // index.
            const size_t firstHere = out.size();
            for (const Kind& kind : kinds) {
                // Besides leaving the kind out, this protects the remainder and the loop below,
                // which would never advance with a step of zero.
                if (kind.spacing <= 0) continue;
                const Vector3 extent = Extent(kind.name);
                // The two sides are staggered by half a spacing.
                float start = kind.spacing * (kind.phase + (side > 0 ? 0.0f : 0.5f));
                // Brings the start back into the first spacing. Trees every 10 m start at 5 on the
                // right; on the left 5 + 5 = 10 wraps to 0.
                start = std::fmod(start, kind.spacing);
                for (float along = start; along < len; along += kind.spacing) {
                    Vector3 dir = seg.centre.DirectionAt(along);
                    Vector3 right = Polyline::RightOf(dir);
                    Vector3 p = seg.centre.OffsetPointAt(along, side * (half + kind.fromKerb));
                    p.y = RoadGraph::kKerbHeight;
                    // Not in a junction's corners.
                    bool nearJunction = false;
                    // Measures to both ends of the segment: the distance from its start for one
                    // junction, and what is left of its length for the other.
                    for (auto [j, d] : {std::pair{seg.from, along}, std::pair{seg.to, len - along}})
                        if (!Bends(g, j) && d < g.JunctionClearance(j, static_cast<int>(si)) + 2)
                            nearJunction = true;
                    if (nearJunction) continue;
                    // Not by a crossing, so people see and are seen.
                    bool nearCrossing = false;
                    for (const CityCrossing& c : *cx.crossings) {
                        Vector3 d = p - c.center;
                        Vector3 f = Polyline::DirectionOfYaw(c.yaw);
                        Vector3 r = Polyline::RightOf(f);
                        // The offset from the crossing in the crossing's own axes, so the test
                        // works at any angle. For a bench, half length 0.95, and a crossing 4 m
                        // along, the spot is refused within 2 + 2 + 0.95 = 4.95 m.
                        float dz = std::fabs(d.x * f.x + d.z * f.z),
                              dx = std::fabs(d.x * r.x + d.z * r.z);
                        if (dz < c.along * 0.5f + 2.0f + extent.z &&
                            dx < c.across * 0.5f + road.pavement + 1.0f)
                            nearCrossing = true;
                    }
                    if (nearCrossing) continue;
                    // Not on a place's clear stretch of kerb.
                    bool clear = false;
                    // Clear stretches are measured along the whole road, so the distance within
                    // the segment is shifted by where the segment starts. The layouts must be in
                    // the same order as the graph's places, as one index serves both.
                    float roadAt = seg.startAt + along;
                    for (size_t pi = 0; pi < cx.places->size(); ++pi) {
                        const RoadPlace& place = g.places()[pi];
                        const PlaceLayout& layout = (*cx.places)[pi];
                        if (place.road != seg.road || place.side != placeSide) continue;
                        // A bench, half length 0.95, stays out of 38.05 to 53.95 when the clear
                        // stretch runs from 40 to 52.
                        if (roadAt > layout.clearFrom - extent.z - 1 &&
                            roadAt < layout.clearTo + extent.z + 1)
                            clear = true;
                    }
                    if (clear) continue;
                    CityProp prop;
                    prop.kind = kind.name;
                    prop.position = p;
                    // Faces the road from either side: the right side looks left and the left side
                    // looks right.
                    prop.yaw = Polyline::YawOf(right * -side);
                    prop.radius = std::max(extent.x, extent.z);
                    prop.road = seg.road;
                    prop.side = placeSide;
                    // All the ground it takes is footway.
                    bool onFootway = true;
                    for (float a : {-1.0f, 0.0f, 1.0f})
                        for (float b : {-1.0f, 0.0f, 1.0f}) {
                            // Tests nine points, the centre, edges and corners of the prop's
                            // ground, so one corner over a driveway is enough to refuse the spot.
                            Vector3 q = p + dir * (a * extent.z) + right * (b * extent.x);
                            CityRegion r = cx.regionAt(q);
                            if (r != CityRegion::Pavement && r != CityRegion::Kerb)
                                onFootway = false;
                        }
                    if (!onFootway) continue;
                    // The box is built from the kind, position and yaw, so these must be set
                    // before this call.
                    CityBox box = Collider(prop);
                    bool blocked = false;
                    for (const CityBox& k : *cx.keepClear)
                        if (CityBuildings::Overlap(box, k, 0.5f)) blocked = true;
                    for (size_t k = firstHere; k < out.size() && !blocked; ++k) {
                        float d = std::hypot(out[k].position.x - p.x, out[k].position.z - p.z);
                        // Treats both props as circles with a metre between them: a lamp and a
                        // tree need 0.25 + 0.7 + 1 = 1.95 m, two benches 2.9 m.
                        if (d < out[k].radius + prop.radius + 1.0f) blocked = true;
                    }
                    if (blocked) continue;
                    out.push_back(prop);
                }
            }
        }
    }
    return out;
}

CityBox StreetDressing::Collider(const CityProp& p) {
    // The size for a lamp, and for any kind not named below.
    Vector3 size{0.25f, 6.0f, 0.25f};
    // A tree stops a bus at its trunk, up through its crown.
    if (p.kind == "tree") size = {0.4f, 5.5f, 0.4f};
    if (p.kind == "hydrant") size = {0.35f, 0.75f, 0.35f};
    if (p.kind == "bench") size = {1.8f, 0.9f, 0.6f};
    if (p.kind == "bin") size = {0.55f, 1.0f, 0.55f};
    // A prop's position is at its foot while the box is given by its centre, so it is raised by
    // half its height: 0.375 m for a hydrant.
    return {{p.position.x, p.position.y + size.y * 0.5f, p.position.z}, size, p.yaw};
}

void StreetDressing::AddLook(CityMeshWriter& out, const CityProp& p, uint32_t v) {
    CityPlacement at{p.position, p.yaw};
    // Takes an offset in the prop's own axes and turns it into a placement with the prop's yaw, so
    // the parts below stay together whichever way it faces.
    auto local = [&](float x, float y, float z, Vector3 scale = Vector3::One()) {
        CityPlacement c{at.Apply({x, y, z}), at.yaw, scale};
        return c;
    };
    if (p.kind == "tree") {
        // Scales from 0.85 to 1.25. Size, the two leaf tints and the second crown read different
        // parts of the variant number, so they vary largely apart from each other.
        float s = 0.85f + 0.1f * static_cast<float>(v % 5);
        Color leaf{0.85f + 0.05f * static_cast<float>((v >> 3) % 4),
                   0.9f + 0.04f * static_cast<float>((v >> 5) % 3), 0.85f};
        out.AddMesh("TreeTrunk", Shape(MeshShape::Cylinder, {1, 2.4f, 1}, 0.16f, 5), 0,
                    local(0, 0, 0, {s, s, s}));
        // The crown's height grows with the trunk, 3.3 m up at scale 1 and about 4.1 m at 1.25, so
        // it does not come loose from a larger or smaller tree.
        out.AddMesh("TreeLeaf", Shape(MeshShape::Sphere, {1, 1, 1}, 1.5f, 5), 0,
                    local(0, 2.2f * s + 1.1f * s, 0, {s, s * 1.15f, s}), leaf);
        if ((v >> 7) % 2 == 0)
            out.AddMesh("TreeLeaf", Shape(MeshShape::Sphere, {1, 1, 1}, 1.0f, 4), 0,
                        local(0.5f * s, 4.3f * s, 0.3f * s, {s, s, s}), leaf);
    } else if (p.kind == "lamp") {
        out.AddMesh("Pole", Shape(MeshShape::Cylinder, {1, 6, 1}, 0.08f, 6), 0, local(0, 0, 0));
        // The arm is centred 0.7 m out and 1.4 m long, so it begins at the pole, and the light
        // hangs near its far end. Place turns the yaw to the road, which puts the light on that
        // side.
        out.AddBox("Pole", local(0, 5.91f, 0.7f), {0.08f, 0.08f, 1.4f});
        out.AddBox("Headlight", local(0, 5.78f, 1.3f), {0.3f, 0.14f, 0.6f});
    } else if (p.kind == "hydrant") {
        out.AddMesh("CityHydrant", Shape(MeshShape::Cylinder, {1, 0.6f, 1}, 0.14f, 8), 0,
                    local(0, 0, 0));
        out.AddMesh("CityHydrant", Shape(MeshShape::Sphere, {1, 1, 1}, 0.15f, 6), 0,
                    local(0, 0.6f, 0));
        out.AddBox("CityHydrant", local(0, 0.36f, 0), {0.42f, 0.1f, 0.1f});
    } else if (p.kind == "bench") {
        out.AddBox("CityBenchWood", local(0, 0.42f, 0.02f), {1.8f, 0.07f, 0.45f});
        out.AddBox("CityBenchWood", local(0, 0.55f, -0.22f), {1.8f, 0.35f, 0.06f});
        for (float x : {-0.8f, 0.8f})
            out.AddBox("CityBenchMetal", local(x, 0, 0), {0.07f, 0.42f, 0.45f});
    } else if (p.kind == "bin") {
        out.AddMesh("CityBin", Shape(MeshShape::Cylinder, {1, 0.95f, 1}, 0.25f, 10), 0,
                    local(0, 0, 0));
        out.AddMesh("CityBenchMetal", Shape(MeshShape::Cylinder, {1, 0.06f, 1}, 0.27f, 10), 0,
                    local(0, 0.95f, 0));
    }
}

}  // namespace packages
