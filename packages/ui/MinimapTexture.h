#pragma once
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Texture.h"
#include "packages/roads/LaneGraph.h"

namespace packages {

// A picture of a city's roads for the minimap, drawn on the CPU once: roads
// and lots in light grey on a dark ground, roundabouts with their islands,
// every place a dot coloured by its kind. A route can be drawn over it and
// replaced; only the pixels under the old route are restored, so a new route
// costs about as much as drawing it.
//
// The picture covers the city's bounds, `metresPerPixel` to a pixel, with
// row 0 at the south edge (x east, z north), as textures are stored.
class MinimapTexture {
public:
    MinimapTexture(const LaneGraph& city, float metresPerPixel);

    const engine::TextureRef& texture() const { return texture_; }
    float metresPerPixel() const { return metresPerPixel_; }
    engine::Vector3 worldMin() const { return min_; }
    // Size of the covered ground, metres (x east, y north).
    engine::Vector2 worldSize() const;
    // Where a world point falls, in pixels from the south-west corner.
    engine::Vector2 PixelOf(const engine::Vector3& world) const;

    void DrawRoute(const Polyline& route);
    void ClearRoute();
    bool hasRoute() const { return routeMaxX_ >= routeMinX_; }

    // The colours, RGBA.
    struct Rgba {
        uint8_t r, g, b, a;
    };
    static constexpr Rgba kGround{34, 38, 44, 255};
    static constexpr Rgba kRoad{196, 200, 204, 255};
    static constexpr Rgba kLot{150, 154, 160, 255};
    static constexpr Rgba kRoute{40, 170, 255, 255};

private:
    void Fill(float x, float y, float radius, Rgba c);
    void Thick(engine::Vector2 a, engine::Vector2 b, float width, Rgba c, bool track);
    void Polygon(const std::vector<engine::Vector3>& outline, Rgba c);
    void Ring(engine::Vector2 centre, float inner, float outer, Rgba c);
    void Put(int x, int y, Rgba c);

    engine::TextureRef texture_;
    std::vector<uint8_t> base_;  // the roads without a route
    float metresPerPixel_;
    engine::Vector3 min_;
    int routeMinX_ = INT_MAX, routeMaxX_ = -1, routeMinY_ = INT_MAX, routeMaxY_ = -1;
};

}  // namespace packages
