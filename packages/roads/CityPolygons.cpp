/*
 * Does the area arithmetic on flat regions by handing whole-number outlines to Clipper and reading
 * the results back. Metres become integers in ToPoint, which drops the height, and z takes the
 * place of Clipper's Y. Outer outlines and holes wind in opposite directions, and Area depends on
 * this. Disc and Rect build theirs as outer ones, while Polygon sends raw points through Union to
 * get there.
 */
#include "packages/roads/CityPolygons.h"

#include <clipper.hpp>
#include <cmath>
#include <numbers>

namespace packages {

namespace cl = ClipperLib;
using engine::Vector3;

namespace {

// Round corners are cut into straight pieces that stray at most this far
// (millimetres) from the true arc: 3 cm keeps a 12 m kerb corner smooth with
// a dozen pieces per quarter turn.
constexpr double kArcTolerance = 30.0;

cl::Paths ToClipper(const CityPaths& in) {
    cl::Paths out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        out[i].reserve(in[i].size());
        for (const CityPoint& p : in[i]) out[i].emplace_back(p.x, p.z);
    }
    return out;
}

CityPaths FromClipper(const cl::Paths& in) {
    CityPaths out;
    out.reserve(in.size());
    for (const cl::Path& path : in) {
        if (path.size() < 3) continue;
        CityPath p;
        p.reserve(path.size());
        for (const cl::IntPoint& q : path) p.push_back({q.X, q.Y});
        out.push_back(std::move(p));
    }
    return out;
}

CityPaths Boolean(const CityPaths& a, const CityPaths& b, cl::ClipType type) {
    cl::Clipper c;
    cl::Paths pa = ToClipper(a), pb = ToClipper(b);
    c.AddPaths(pa, cl::ptSubject, true);
    c.AddPaths(pb, cl::ptClip, true);
    cl::Paths out;
    // With the non-zero rule, overlapping outlines of one input that wind alike count as one area,
    // so a union with an empty `b` merges the outlines of `a`.
    c.Execute(type, out, cl::pftNonZero, cl::pftNonZero);
    return FromClipper(out);
}

void CollectPieces(const cl::PolyNode& node, std::vector<CityPaths>& out) {
    for (const cl::PolyNode* child : node.Childs) {
        // Children of the tree's root and of holes are outer outlines.
        CityPaths piece = FromClipper({child->Contour});
        if (piece.empty()) continue;
        for (const cl::PolyNode* hole : child->Childs) {
            CityPaths h = FromClipper({hole->Contour});
            piece.insert(piece.end(), h.begin(), h.end());
            // An outline inside a hole is ground of its own: it becomes a separate piece, listed
            // before the one around it.
            CollectPieces(*hole, out);
        }
        out.push_back(std::move(piece));
    }
}

}  // namespace

CityPoint CityPolygons::ToPoint(const Vector3& p) {
    return {std::llround(static_cast<double>(p.x) * kUnitsPerMetre),
            std::llround(static_cast<double>(p.z) * kUnitsPerMetre)};
}

Vector3 CityPolygons::ToVector(const CityPoint& p, float y) {
    return {static_cast<float>(static_cast<double>(p.x) / kUnitsPerMetre), y,
            static_cast<float>(static_cast<double>(p.z) / kUnitsPerMetre)};
}

CityPaths CityPolygons::Union(const CityPaths& a, const CityPaths& b) {
    return Boolean(a, b, cl::ctUnion);
}

CityPaths CityPolygons::Difference(const CityPaths& a, const CityPaths& b) {
    return Boolean(a, b, cl::ctDifference);
}

CityPaths CityPolygons::Intersection(const CityPaths& a, const CityPaths& b) {
    return Boolean(a, b, cl::ctIntersection);
}

CityPaths CityPolygons::Offset(const CityPaths& region, double metres) {
    cl::ClipperOffset o(2.0, kArcTolerance);
    o.AddPaths(ToClipper(region), cl::jtRound, cl::etClosedPolygon);
    cl::Paths out;
    // A negative distance shrinks the region, and parts narrower than twice that distance vanish.
    o.Execute(out, metres * kUnitsPerMetre);
    return FromClipper(out);
}

CityPaths CityPolygons::Widen(const std::vector<std::vector<Vector3>>& lines, double halfWidth) {
    cl::ClipperOffset o(2.0, kArcTolerance);
    for (const auto& line : lines) {
        cl::Path p;
        for (const Vector3& v : line) {
            CityPoint q = ToPoint(v);
            // Neighbouring points can round to the same integers; such repeats are dropped, and a
            // line left with one point adds nothing.
            if (p.empty() || p.back().X != q.x || p.back().Y != q.z) p.emplace_back(q.x, q.z);
        }
        // Butt ends stop flat at the line's last point, so widening a line does not lengthen it.
        if (p.size() >= 2) o.AddPath(p, cl::jtRound, cl::etOpenButt);
    }
    cl::Paths out;
    o.Execute(out, halfWidth * kUnitsPerMetre);
    return FromClipper(out);
}

CityPaths CityPolygons::Disc(const Vector3& centre, double radius) {
    double r = radius * kUnitsPerMetre;
    // A chord spanning the angle `step` strays r * (1 - cos(step / 2)) from its arc; this solves
    // that for the tolerance. For r = 12000 it gives about 0.141, hence 45 points. The limits
    // guard a tiny radius, where acos would be handed less than -1.
    double step = 2.0 * std::acos(std::max(-1.0, 1.0 - kArcTolerance / std::max(r, 1.0)));
    int n = std::max(12, static_cast<int>(std::ceil(2.0 * std::numbers::pi / step)));
    CityPoint c = ToPoint(centre);
    CityPath p;
    for (int i = 0; i < n; ++i) {
        double a = 2.0 * std::numbers::pi * i / n;
        p.push_back({c.x + std::llround(r * std::cos(a)), c.z + std::llround(r * std::sin(a))});
    }
    return {p};
}

CityPaths CityPolygons::Rect(double minX, double minZ, double maxX, double maxZ) {
    CityPoint a = ToPoint({static_cast<float>(minX), 0, static_cast<float>(minZ)});
    CityPoint b = ToPoint({static_cast<float>(maxX), 0, static_cast<float>(maxZ)});
    return {{{a.x, a.z}, {b.x, a.z}, {b.x, b.z}, {a.x, b.z}}};
}

CityPaths CityPolygons::Polygon(const std::vector<Vector3>& points) {
    CityPath p;
    for (const Vector3& v : points) p.push_back(ToPoint(v));
    // Union makes the winding what a region expects.
    return Union({p});
}

std::vector<CityPaths> CityPolygons::Pieces(const CityPaths& region) {
    cl::Clipper c;
    c.AddPaths(ToClipper(region), cl::ptSubject, true);
    cl::PolyTree tree;
    c.Execute(cl::ctUnion, tree, cl::pftNonZero, cl::pftNonZero);
    std::vector<CityPaths> out;
    CollectPieces(tree, out);
    return out;
}

double CityPolygons::Area(const CityPaths& region) {
    double sum = 0;
    // Holes wind the other way and count negative: a 10 by 10 m outline with a 2 by 2 m hole sums
    // to 96.
    for (const cl::Path& p : ToClipper(region)) sum += cl::Area(p);
    return sum / (kUnitsPerMetre * kUnitsPerMetre);
}

bool CityPolygons::Contains(const CityPaths& region, const Vector3& p) {
    CityPoint q = ToPoint(p);
    // Outlines of one region never cross, so a ray from the point crosses
    // them an odd number of times exactly when the point is inside.
    bool inside = false;
    for (const CityPath& path : region) {
        for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
            const CityPoint& a = path[i];
            const CityPoint& b = path[j];
            // One end must lie above the ray and the other on or below it. An outline passing
            // through the ray at a corner is thus counted once, level edges are skipped and the
            // division below never meets zero.
            if ((a.z > q.z) == (b.z > q.z)) continue;
            // For an edge between (0, 0) and (10, 10) and q = (2, 5) the crossing is at x = 5,
            // beyond q, so the state flips.
            double x = static_cast<double>(a.x) + static_cast<double>(q.z - a.z) *
                                                      static_cast<double>(b.x - a.x) /
                                                      static_cast<double>(b.z - a.z);
            if (static_cast<double>(q.x) < x) inside = !inside;
        }
    }
    return inside;
}

CityPaths CityPolygons::Clean(const CityPaths& region, double metres) {
    cl::Paths p = ToClipper(region);
    // Points that lie within `metres` of a neighbour are merged. An outline that collapses this
    // way is dropped by FromClipper.
    cl::CleanPolygons(p, metres * kUnitsPerMetre);
    return FromClipper(p);
}

}  // namespace packages
