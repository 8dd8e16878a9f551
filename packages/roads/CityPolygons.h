#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"

namespace packages {

// A corner of a city outline in whole millimetres (x east, z north). Whole
// numbers keep unions and offsets exact, so the same graph always gives the
// same outlines.
struct CityPoint {
    int64_t x = 0, z = 0;
    bool operator==(const CityPoint&) const = default;
};
using CityPath = std::vector<CityPoint>;
// A region: closed outlines that do not cross. On a map with north up, outer
// outlines run counter-clockwise and holes clockwise, so the region always
// lies to the left of its outlines.
using CityPaths = std::vector<CityPath>;

// Region arithmetic on outlines: unions, differences, offsets, point tests.
class CityPolygons {
public:
    static constexpr double kUnitsPerMetre = 1000.0;

    static CityPoint ToPoint(const engine::Vector3& p);
    static engine::Vector3 ToVector(const CityPoint& p, float y = 0);

    static CityPaths Union(const CityPaths& a, const CityPaths& b = {});
    static CityPaths Difference(const CityPaths& a, const CityPaths& b);
    static CityPaths Intersection(const CityPaths& a, const CityPaths& b);
    // The region grown (positive) or shrunk (negative) by `metres`, corners rounded.
    static CityPaths Offset(const CityPaths& region, double metres);
    // Lines on the ground widened by `halfWidth` to each side, ends cut square.
    static CityPaths Widen(const std::vector<std::vector<engine::Vector3>>& lines,
                           double halfWidth);
    static CityPaths Disc(const engine::Vector3& centre, double radius);
    static CityPaths Rect(double minX, double minZ, double maxX, double maxZ);
    // A closed outline through the points (either winding).
    static CityPaths Polygon(const std::vector<engine::Vector3>& points);
    // The region split into its connected pieces: each is one outer outline
    // followed by the holes inside it.
    static std::vector<CityPaths> Pieces(const CityPaths& region);
    // Square metres.
    static double Area(const CityPaths& region);
    static bool Contains(const CityPaths& region, const engine::Vector3& p);
    // Corners no further apart than `metres` merged, nearly straight runs
    // straightened (fewer triangles, same shape).
    static CityPaths Clean(const CityPaths& region, double metres);
};

}  // namespace packages
