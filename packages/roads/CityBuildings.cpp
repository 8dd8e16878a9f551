#include "packages/roads/CityBuildings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"

namespace packages {

using engine::Vector3;

namespace {

// How a style spaces its buildings: gaps between neighbours and the setback
// from the pavement (front gardens in the suburbs, yards at the sheds).
struct Spacing {
    float gapMin, gapMax, setbackMin, setbackMax;
};

Spacing SpacingOf(const std::string& style) {
    if (style == "offices") return {5, 10, 2, 4};
    if (style == "harbour") return {5, 12, 3, 5};
    if (style == "suburb") return {3, 6, 3.5f, 6};
    if (style == "industry") return {6, 14, 4, 7};
    return {0, 0.4f, 0.05f, 0.3f};  // town: terraced rows on the pavement
}

uint32_t Seed(size_t a, size_t b, size_t c) {
    uint32_t h = 2166136261u;
    for (size_t v : {a, b, c}) {
        h ^= static_cast<uint32_t>(v) + 0x9e3779b9u;
        h *= 16777619u;
    }
    return h;
}

// The road whose centre line is nearest to a point, and how far it is.
std::pair<int, float> NearestRoad(const RoadGraph& g, const Vector3& p) {
    int best = -1;
    float bestDist = std::numeric_limits<float>::max();
    for (const RoadSegment& s : g.segments()) {
        float d = s.centre.Project(p).distance;
        if (d < bestDist) {
            bestDist = d;
            best = s.road;
        }
    }
    return {best, bestDist};
}

std::array<float, 2> Project(const std::array<Vector3, 4>& pts, const Vector3& axis) {
    float lo = std::numeric_limits<float>::max(), hi = -lo;
    for (const Vector3& p : pts) {
        float d = p.x * axis.x + p.z * axis.z;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return {lo, hi};
}

// Rows of buildings a block takes, and how far in each row starts.
constexpr int kRings = 3;
constexpr float kRingStep = 30.0f;

int RowsOf(const std::string& style) {
    return style == "town" ? 3 : 2;
}

// One row of buildings along one outline of a block (or of the block shrunk
// by `inset`, for the rows behind), each facing the street nearest to it.
template <class Fits>
void PlaceRow(const RoadGraph& g, const CityPath& contour, int ring, float inset, uint32_t seed,
              const Fits& fits, std::vector<CityBuilding>& out) {
    engine::Random rng(seed);
    for (size_t i = 0; i < contour.size(); ++i) {
        Vector3 a = CityPolygons::ToVector(contour[i]);
        Vector3 b = CityPolygons::ToVector(contour[(i + 1) % contour.size()]);
        float length = std::hypot(b.x - a.x, b.z - a.z);
        if (length < 10) continue;
        Vector3 along = (b - a) / length;
        // The block lies left of its outlines.
        Vector3 inward{-along.z, 0, along.x};
        float u = rng.Range(0.0f, 2.0f);
        while (u + 4 <= length) {
            // The street this stretch of the edge faces: one long edge can
            // run past the ends of several roads.
            auto [roadIndex, dist] = NearestRoad(g, a + along * (u + 2));
            const Road& road = g.roads()[roadIndex];
            const RoadDistrict& district = g.DistrictOf(road);
            if (dist > road.width() * 0.5f + road.pavement + 2.5f + inset ||
                ring >= RowsOf(district.style)) {  // not along a street
                u += 2.0f;
                continue;
            }
            const Spacing spacing = SpacingOf(district.style);
            if (u + district.minFrontage > length) break;
            float front =
                std::min(rng.Range(district.minFrontage, district.maxFrontage), length - u);
            float depth = rng.Range(district.minDepth, district.maxDepth);
            float height = rng.Range(district.minHeight, district.maxHeight);
            float setback = rng.Range(spacing.setbackMin, spacing.setbackMax);
            float gap = rng.Range(spacing.gapMin, spacing.gapMax);
            if (ring > 0) height *= 0.8f;  // the back rows stand a little lower
            bool placed = false;
            for (float d : {depth, depth * 0.6f}) {
                if (d < 6) continue;
                Vector3 c = a + along * (u + front * 0.5f) + inward * (setback + d * 0.5f);
                CityBuilding bld;
                bld.box.center = {c.x, RoadGraph::kKerbHeight + height * 0.5f, c.z};
                bld.box.size = {front, height, d};
                bld.box.yaw = Polyline::YawOf(inward * -1.0f);
                bld.style = district.style;
                bld.road = roadIndex;
                if (!fits(bld.box)) continue;
                out.push_back(bld);
                placed = true;
                break;
            }
            u += placed ? front + gap : 2.0f;
        }
    }
}

}  // namespace

bool CityBuildings::Overlap(const CityBox& a, const CityBox& b, float margin) {
    auto pa = a.Footprint(), pb = b.Footprint();
    for (const auto* pts : {&pa, &pb})
        for (int k = 0; k < 2; ++k) {
            Vector3 e = (*pts)[static_cast<size_t>(k + 1)] - (*pts)[static_cast<size_t>(k)];
            Vector3 axis = Vector3{e.x, 0, e.z}.Normalized();
            auto ra = Project(pa, axis), rb = Project(pb, axis);
            if (ra[1] + margin <= rb[0] + 1e-3f || rb[1] + margin <= ra[0] + 1e-3f) return false;
        }
    return true;
}

std::vector<CityBuilding> CityBuildings::Place(const RoadGraph& g, const CityPaths& blocks,
                                               const std::vector<CityBox>& keepClear) {
    std::vector<CityBuilding> out;
    const auto pieces = CityPolygons::Pieces(CityPolygons::Clean(blocks, 0.05));
    for (size_t pi = 0; pi < pieces.size(); ++pi) {
        const CityPaths& piece = pieces[pi];
        const size_t firstOfPiece = out.size();
        auto fits = [&](const CityBox& box) {
            auto corners = box.Footprint();
            for (const Vector3& c : corners)
                if (!CityPolygons::Contains(piece, c)) return false;
            CityPaths rect = CityPolygons::Polygon({corners.begin(), corners.end()});
            if (CityPolygons::Area(CityPolygons::Difference(rect, piece)) > 0.01) return false;
            for (size_t k = firstOfPiece; k < out.size(); ++k)
                if (Overlap(box, out[k].box, 0.05f)) return false;
            for (const CityBox& c : keepClear)
                if (Overlap(box, c, 1.5f)) return false;
            return true;
        };
        // The row along the streets first, then rows further in behind it
        // (courtyard blocks, back rows of houses, more sheds in the yards).
        for (int ring = 0; ring < kRings; ++ring) {
            const float inset = static_cast<float>(ring) * kRingStep;
            const CityPaths edges = ring == 0 ? piece : CityPolygons::Offset(piece, -inset);
            for (size_t ci = 0; ci < edges.size(); ++ci)
                PlaceRow(g, edges[ci], ring, inset,
                         Seed(pi, static_cast<size_t>(ring) * 1000 + ci, 0), fits, out);
        }
    }
    return out;
}

}  // namespace packages
