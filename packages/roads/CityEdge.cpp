/*
 * Turns the graph's bounds into everything at and beyond the city's border, and writes it to three
 * fields of the geometry: `ground`, `edgeWalls` and `edge`. The colliders are plain boxes, while
 * the visible walls, hills and sea go through one mesh writer. Heights count from the road surface
 * at y = 0, with the kerb height added where land meets the wall. The hills come from hashed grid
 * noise that keeps no state, so the same bounds give the same hills.
 */
#include "packages/roads/CityEdge.h"

#include <algorithm>
#include <cmath>

namespace packages {

using engine::Color;
using engine::Vector3;

namespace {

constexpr float kReach = 900.0f;  // how far the hills run out (the fog has them long before)
constexpr float kCell = 50.0f;
// The sea's surface. The quay wall runs 2 m below it and the shore bank 1 m below it, so no gap
// shows at the waterline.
constexpr float kSea = -0.6f;

// A repeatable value from 0 to 1 for a lattice point. The sums are unsigned, so overflow wraps in
// a defined way and negative coordinates work too.
float Hash(int x, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h ^ (h >> 16)) / 4294967295.0f;
}

// Smooth value noise: `scale` metres between lattice points.
float Noise(float x, float z, float scale) {
    float fx = x / scale, fz = z / scale;
    // Floor, not a plain cast: at x = -10 and scale 260 the cell is -1 and the fraction about
    // 0.96. A cast would give cell 0 and a negative fraction, breaking the blend west or south of
    // the origin.
    int ix = static_cast<int>(std::floor(fx)), iz = static_cast<int>(std::floor(fz));
    float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
    tx = tx * tx * (3 - 2 * tx);
    tz = tz * tz * (3 - 2 * tz);
    float a = Hash(ix, iz), b = Hash(ix + 1, iz), c = Hash(ix, iz + 1), d = Hash(ix + 1, iz + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

// Eases from 0 at `lo` to 1 at `hi` with flat ends, and holds those values outside. The two limits
// must differ, since their difference is the divisor.
float Smooth(float lo, float hi, float v) {
    float t = std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Grid lines from a to b, about kCell apart, hitting both ends exactly.
std::vector<float> Steps(float a, float b) {
    // Rounding up keeps steps at or under kCell: 120 m gives three steps of 40 m. The minimum of 1
    // avoids dividing by zero when a equals b.
    int n = std::max(1, static_cast<int>(std::ceil((b - a) / kCell)));
    std::vector<float> out;
    for (int k = 0; k <= n; ++k)
        out.push_back(a + (b - a) * static_cast<float>(k) / static_cast<float>(n));
    return out;
}

}  // namespace

void CityEdge::Build(const RoadGraph& g, CityGeometry& out) {
    const Vector3 lo = g.boundsMin(), hi = g.boundsMax();
    const float k = RoadGraph::kKerbHeight;
    const float w = hi.x - lo.x, d = hi.z - lo.z;
    const float cx = (lo.x + hi.x) * 0.5f, cz = (lo.z + hi.z) * 0.5f;

    // The ground under everything: its top is the road surface.
    out.ground = {{cx, -0.5f, cz}, {w, 1.0f, d}, 0};

    // With these numbers the walls span y = -1 to 5. Their inner faces lie on the bounds, and the
    // north and south ones are longer by two thicknesses to close the corners.
    const float thick = 2.0f, y = kColliderHeight * 0.5f - 1.0f;
    out.edgeWalls = {
        {{cx, y, hi.z + thick * 0.5f}, {w + 2 * thick, kColliderHeight, thick}, 0},
        {{cx, y, lo.z - thick * 0.5f}, {w + 2 * thick, kColliderHeight, thick}, 0},
        {{hi.x + thick * 0.5f, y, cz}, {thick, kColliderHeight, d}, 0},
        {{lo.x - thick * 0.5f, y, cz}, {thick, kColliderHeight, d}, 0},
    };

    CityMeshWriter m("City/Edge");
    const float t = 0.8f;
    auto wall = [&](float x0, float z0, float x1, float z1, float bottom, float top) {
        CityPlacement at{{(x0 + x1) * 0.5f, bottom, (z0 + z1) * 0.5f}, 0};
        m.AddBox("CityStoneWall", at, {x1 - x0, top - bottom, z1 - z0});
        CityPlacement cap{{at.position.x, top, at.position.z}, 0};
        m.AddBox("CityConcrete", cap, {x1 - x0 + 0.1f, 0.12f, z1 - z0 + 0.1f});
    };
    // The north wall and the quay take the corners, so the side walls stop at the bounds and no
    // two walls overlap.
    wall(lo.x - t, hi.z, hi.x + t, hi.z + t, 0, k + kWallHeight);
    wall(lo.x - t, lo.z, lo.x, hi.z, 0, k + kWallHeight);
    wall(hi.x, lo.z, hi.x + t, hi.z, 0, k + kWallHeight);
    // The quay: a low parapet on a face that goes down into the water.
    wall(lo.x - t, lo.z - t, hi.x + t, lo.z, kSea - 2.0f, k + 1.1f);

    // Hills west, north and east: a grid whose squares inside the bounds are
    // left out, flat where it meets the wall and sinking to the shore.
    std::vector<float> xs = Steps(lo.x - kReach, lo.x), zs;
    // Stepping each stretch by itself puts grid lines on the bounds, so no square straddles the
    // wall.
    for (float v : Steps(lo.x, hi.x)) xs.push_back(v);
    for (float v : Steps(hi.x, hi.x + kReach)) xs.push_back(v);
    for (float v : Steps(lo.z, hi.z)) zs.push_back(v);
    for (float v : Steps(hi.z, hi.z + kReach)) zs.push_back(v);
    std::sort(xs.begin(), xs.end());
    // Neighbouring stretches share a bound, which would otherwise appear twice and give squares of
    // no width.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
    auto height = [&](float x, float z) {
        float dx = std::max({lo.x - x, x - hi.x, 0.0f}), dz = std::max(z - hi.z, 0.0f);
        float dist = std::hypot(dx, dz);
        // Both factors must grow for a hill to rise: 167.5 m outside the wall and 160 m north of
        // the shore each gives 0.5, so a quarter of the hill's height. Within 15 m of the wall, or
        // on the shore line, the ground stays at kerb height.
        float rise = Smooth(15, 320, dist) * Smooth(0, 320, z - lo.z);
        float hill = 18 + 42 * Noise(x, z, 260) + 14 * Noise(x + 500, z - 300, 90);
        return k + rise * hill;
    };
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < zs.size(); ++j) {
            float x0 = xs[i], x1 = xs[i + 1], z0 = zs[j], z1 = zs[j + 1];
            // The south side needs no test because the grid starts at lo.z. The centimetre of
            // slack absorbs rounding in the grid lines.
            bool inside = x0 >= lo.x - 0.01f && x1 <= hi.x + 0.01f && z1 <= hi.z + 0.01f;
            if (inside) continue;
            Vector3 a{x0, height(x0, z0), z0}, b{x1, height(x1, z0), z0}, c{x1, height(x1, z1), z1},
                e{x0, height(x0, z1), z1};
            for (const auto& tri :
                 {std::array<Vector3, 3>{a, b, c}, std::array<Vector3, 3>{a, c, e}}) {
                Vector3 n = Vector3::Cross(tri[1] - tri[0], tri[2] - tri[0]);
                // The cross product's sign depends on the corner order, so it is turned to face
                // up.
                if (n.y < 0) n = n * -1.0f;
                float hgt = (tri[0].y + tri[1].y + tri[2].y) / 3.0f;
                // Hashing the square's corner gives both its triangles the same shade. Height then
                // warms the colour: at 40 m the red factor is 1.0 and the blue 0.82.
                float shade = 0.9f + 0.1f * Hash(static_cast<int>(x0), static_cast<int>(z0));
                Color col{shade * (0.92f + hgt * 0.002f), shade, shade * (0.9f - hgt * 0.002f)};
                m.AddTriangle("CityHill", tri[0], tri[1], tri[2], n, col);
            }
            // A bank down to the water along the shore.
            if (j == 0 && (x1 <= lo.x + 0.01f || x0 >= hi.x - 0.01f))
                m.AddQuad("CityHill", a, b, {x1, kSea - 1, z0}, {x0, kSea - 1, z0}, {0, 0, -1});
        }
    const float far = kReach + 1500;
    m.AddQuad("CitySea", {lo.x - far, kSea, lo.z - far}, {hi.x + far, kSea, lo.z - far},
              {hi.x + far, kSea, lo.z}, {lo.x - far, kSea, lo.z}, Vector3::Up());
    out.edge = m.Finish();
}

}  // namespace packages
