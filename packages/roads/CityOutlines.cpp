/*
 * Cuts the ground into regions by widening the same road plan by different amounts and taking the
 * strips between the outlines. RoadsRegion makes each plan: it widens the segments, then lays
 * every junction over them with its corners rounded. Build runs it with nothing extra, with the
 * kerb stone and with each road's pavement. The order of its steps matters, as later regions are
 * differences of earlier ones.
 */
#include "packages/roads/CityOutlines.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace packages {

namespace {

using Extra = std::function<float(const Road&)>;

void Append(CityPaths& to, const CityPaths& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// The roads widened by `extra` on each side, junction corners rounded.
CityPaths RoadsRegion(const RoadGraph& g, const Extra& extra) {
    CityPaths all;
    for (const RoadSegment& s : g.segments()) {
        const Road& road = g.roads()[s.road];
        Append(all, CityPolygons::Widen({s.centre.points()}, road.width() * 0.5f + extra(road)));
    }
    for (size_t ji = 0; ji < g.junctions().size(); ++ji) {
        const RoadJunction& j = g.junctions()[ji];
        const int junction = static_cast<int>(ji);
        float corner = g.CornerRadius(junction);
        float widest = 0, narrowest = std::numeric_limits<float>::max(), mostExtra = 0;
        for (int si : j.segments) {
            const Road& road = g.roads()[g.segments()[si].road];
            float half = road.width() * 0.5f + extra(road);
            widest = std::max(widest, half);
            narrowest = std::min(narrowest, half);
            mostExtra = std::max(mostExtra, extra(road));
        }
        // Taking the extra width off the radius keeps the arcs round one centre: an 8 m corner
        // with a 2 m pavement gives 6 m. The result never drops below half a metre.
        float radius = std::max(0.5f, corner - mostExtra);
        if (j.IsRoundabout()) {
            // Where an arm meets the ring the rounding reaches out along the
            // arm; keep it inside the junction's clearance, where the lanes
            // end, so beyond it the kerbs run straight.
            const float ring = j.roundaboutRadius + mostExtra;
            for (int si : j.segments) {
                const Road& road = g.roads()[g.segments()[si].road];
                float half = road.width() * 0.5f + extra(road);
                float reachOut = g.JunctionClearance(junction, si) - 0.5f;
                // The rounding circle touches both the ring and the arm's edge, so its centre lies
                // ring + r from the middle and half + r from the arm's axis. Setting its distance
                // along the arm to reachOut and solving for r gives this. Ring 15, half 4 and
                // reachOut 20 give 191 / 22, about 8.7 m. It needs ring to be greater than half.
                float fit = (reachOut * reachOut - ring * ring + half * half) / (2 * (ring - half));
                radius = std::max(0.5f, std::min(radius, fit));
            }
        }
        // Far enough out along every arm to hold the rounded corners whole.
        float reach =
            (j.IsRoundabout() ? j.roundaboutRadius + mostExtra : 0) + widest + radius + corner + 6;
        CityPaths local;
        for (int si : j.segments) {
            const RoadSegment& s = g.segments()[si];
            const Road& road = g.roads()[s.road];
            float len = s.centre.length();
            // The arm runs 2 m past the disc it is later cut with, so its flat end falls outside.
            // On a short segment each junction takes no more than half the length.
            float l = std::min(reach + 2, len * 0.5f);
            Polyline piece =
                s.from == junction ? s.centre.Slice(0, l) : s.centre.Slice(len - l, len);
            Append(local, CityPolygons::Widen({piece.points()}, road.width() * 0.5f + extra(road)));
        }
        // A disc at the centre rounds the outside of bends; a roundabout is its ring.
        Append(local,
               CityPolygons::Disc(j.position,
                                  j.IsRoundabout() ? j.roundaboutRadius + mostExtra : narrowest));
        CityPaths joined = CityPolygons::Union(local);
        CityPaths closed = CityPolygons::Offset(CityPolygons::Offset(joined, radius), -radius);
        // Only the junction's own surroundings: the arms' far ends stay exactly
        // as the widened segments have them.
        Append(all, CityPolygons::Intersection(closed, CityPolygons::Disc(j.position, reach)));
    }
    return CityPolygons::Union(all);
}

CityPaths Discs(const RoadGraph& g, float shrink) {
    CityPaths out;
    for (const RoadJunction& j : g.junctions())
        if (j.IsRoundabout()) Append(out, CityPolygons::Disc(j.position, j.islandRadius - shrink));
    return CityPolygons::Union(out);
}

}  // namespace

CityOutlines CityOutlines::Build(const RoadGraph& g, const std::vector<PlaceLayout>& places) {
    CityOutlines o;
    const CityPaths bounds =
        CityPolygons::Rect(g.boundsMin().x, g.boundsMin().z, g.boundsMax().x, g.boundsMax().z);
    auto clip = [&](const CityPaths& r) { return CityPolygons::Intersection(r, bounds); };

    o.roads = clip(RoadsRegion(g, [](const Road&) { return 0.0f; }));
    CityPaths lots;
    for (const PlaceLayout& p : places)
        for (const auto& outline : p.asphalt) Append(lots, CityPolygons::Polygon(outline));
    o.lots = clip(CityPolygons::Union(lots));
    o.islands = Discs(g, 0);
    o.islandGrass = Discs(g, kKerbStone);
    // The islands are still inside this region, so subtracting it below also keeps them out of
    // walkable.
    const CityPaths paved = CityPolygons::Union(o.roads, o.lots);
    o.carriageway = CityPolygons::Difference(paved, o.islands);

    const CityPaths kerbOuter = clip(RoadsRegion(g, [](const Road&) { return kKerbStone; }));
    // Lots are part of paved, so the kerb stops where a driveway crosses it. The second half adds
    // the ring between an island's edge and its grass.
    o.kerbs = CityPolygons::Union(CityPolygons::Difference(kerbOuter, paved),
                                  CityPolygons::Difference(o.islands, o.islandGrass));
    const CityPaths withPavement = clip(RoadsRegion(g, [](const Road& r) { return r.pavement; }));
    // The pavement's width counts from the asphalt, and the kerb stone takes the first 0.25 m of
    // it: a 2 m pavement leaves 1.75 m here.
    o.pavements = CityPolygons::Difference(withPavement, CityPolygons::Union(kerbOuter, o.lots));
    o.blocks = CityPolygons::Difference(bounds, CityPolygons::Union(withPavement, o.lots));
    o.walkable = CityPolygons::Difference(withPavement, paved);
    return o;
}

}  // namespace packages
