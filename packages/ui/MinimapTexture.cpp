/*
 * Paints a top-down map of the city into a texture once, then draws and erases a route on top of
 * it. The constructor lays down ground, lots, roads, junctions and place markers in that order,
 * later layers covering earlier ones, and keeps a copy of the finished pixels. DrawRoute strokes
 * the route and records the box it touched; ClearRoute copies just that box back from the saved
 * pixels. All shapes go through PixelOf, which maps world x and z to texture x and y.
 */
#include "packages/ui/MinimapTexture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace packages {

using engine::Vector2;
using engine::Vector3;

namespace {

// A kind missing from the table gets plain white, so its marker still shows.
MinimapTexture::Rgba KindColour(const std::string& kind) {
    static const std::map<std::string, MinimapTexture::Rgba> colours = {
        {"stop", {250, 230, 120, 255}},     {"terminal", {255, 160, 40, 255}},
        {"fuel", {235, 70, 60, 255}},       {"garage", {180, 110, 230, 255}},
        {"carpark", {90, 140, 255, 255}},   {"checkpost", {200, 40, 40, 255}},
        {"market", {90, 210, 110, 255}},    {"warehouse", {190, 140, 90, 255}},
        {"racestart", {240, 90, 200, 255}}, {"checkpoint", {80, 200, 240, 255}},
    };
    auto it = colours.find(kind);
    return it == colours.end() ? MinimapTexture::Rgba{255, 255, 255, 255} : it->second;
}

}  // namespace

// The scale is held to at least 0.1 metres per pixel because every conversion below divides by it.
// The texture must exist before the first shape is drawn, as the drawing methods write straight
// into it.
MinimapTexture::MinimapTexture(const LaneGraph& city, float metresPerPixel)
    : metresPerPixel_(std::max(metresPerPixel, 0.1f)) {
    const RoadGraph& g = city.roads();
    min_ = g.boundsMin();
    Vector3 max = g.boundsMax();
    // Rounding up keeps the far edge of the bounds on the map, and the minimum of one pixel covers
    // bounds with no extent. A span of 100.5 m at 2 m per pixel gives 51 pixels.
    int w = std::max(1, static_cast<int>(std::ceil((max.x - min_.x) / metresPerPixel_)));
    int h = std::max(1, static_cast<int>(std::ceil((max.z - min_.z) / metresPerPixel_)));
    texture_ = std::make_shared<engine::Texture>("minimap", w, h);
    texture_->wrap = engine::Texture::Wrap::Clamp;
    texture_->mipmaps = false;
    auto& px = texture_->pixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = kGround.r;
        px[i + 1] = kGround.g;
        px[i + 2] = kGround.b;
        px[i + 3] = kGround.a;
    }
    // Lots come before roads so that a carriageway crossing a lot's outline stays in the road
    // colour.
    for (const PlaceLayout& p : city.places())
        for (const auto& outline : p.asphalt) Polygon(outline, kLot);
    for (const RoadSegment& s : g.segments()) {
        float width = g.roads()[s.road].width() / metresPerPixel_;
        const auto& pts = s.centre.points();
        for (size_t i = 1; i < pts.size(); ++i)
            Thick(PixelOf(pts[i - 1]), PixelOf(pts[i]), width, kRoad, false);
    }
    for (size_t j = 0; j < g.junctions().size(); ++j) {
        const RoadJunction& jn = g.junctions()[j];
        Vector2 c = PixelOf(jn.position);
        if (jn.IsRoundabout()) {
            // The arms' centre lines run to the middle: the island is laid over them.
            Ring(c, jn.islandRadius / metresPerPixel_, jn.roundaboutRadius / metresPerPixel_,
                 kRoad);
            // This has to follow the ring and the road strokes, since it wipes out the ends of the
            // arms that run into the island.
            Fill(c.x, c.y, jn.islandRadius / metresPerPixel_, kGround);
            continue;
        }
        float widest = 0;
        for (int s : jn.segments)
            widest = std::max(widest, g.roads()[g.segments()[s].road].width());
        // A disc as wide as the widest arm closes the gaps where strokes meet at an angle. Arms of
        // 8 m and 12 m give a radius of 6 m.
        Fill(c.x, c.y, widest * 0.5f / metresPerPixel_, kRoad);
    }
    for (const RoadPlace& p : g.places()) {
        const Road& road = g.roads()[p.road];
        float side = p.side == RoadSide::Right ? 1.0f : -1.0f;
        // The marker sits at the outer edge of the pavement, clear of the carriageway: with a 10 m
        // road and 2 m of pavement it is 7 m from the centre line.
        Vector3 at = g.PointOnRoad(p.road, p.at, side * (road.width() * 0.5f + road.pavement));
        Vector2 c = PixelOf(at);
        // The radius is 6 m but at least two pixels, so markers stay visible on coarse maps: at 4
        // m per pixel, 1.5 becomes 2.
        Fill(c.x, c.y, std::max(2.0f, 6.0f / metresPerPixel_), KindColour(p.kind));
    }
    // Take this copy after the last fixed layer and before any route. ClearRoute restores from it,
    // so anything painted later would be lost inside a cleared box.
    base_ = texture_->pixels();
    texture_->MarkChanged();
}

// This is the area the pixels cover, which can exceed the road bounds because the size was rounded
// up: 51 pixels at 2 m make 102 m.
Vector2 MinimapTexture::worldSize() const {
    return {static_cast<float>(texture_->width()) * metresPerPixel_,
            static_cast<float>(texture_->height()) * metresPerPixel_};
}

Vector2 MinimapTexture::PixelOf(const Vector3& world) const {
    // The result is fractional and may lie outside the texture. Whole numbers are pixel edges,
    // which is why the fill loops add 0.5 to test pixel centres.
    return {(world.x - min_.x) / metresPerPixel_, (world.z - min_.z) / metresPerPixel_};
}

void MinimapTexture::Put(int x, int y, Rgba c) {
    texture_->SetPixel(x, y, c.r, c.g, c.b, c.a);
}

void MinimapTexture::Fill(float cx, float cy, float radius, Rgba c) {
    int x0 = static_cast<int>(std::floor(cx - radius)),
        x1 = static_cast<int>(std::ceil(cx + radius));
    int y0 = static_cast<int>(std::floor(cy - radius)),
        y1 = static_cast<int>(std::ceil(cy + radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy <= radius * radius) Put(x, y, c);
        }
}

void MinimapTexture::Ring(Vector2 centre, float inner, float outer, Rgba c) {
    int x0 = static_cast<int>(std::floor(centre.x - outer));
    int x1 = static_cast<int>(std::ceil(centre.x + outer));
    int y0 = static_cast<int>(std::floor(centre.y - outer));
    int y1 = static_cast<int>(std::ceil(centre.y + outer));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = static_cast<float>(x) + 0.5f - centre.x;
            float dy = static_cast<float>(y) + 0.5f - centre.y;
            float r2 = dx * dx + dy * dy;
            if (r2 <= outer * outer && r2 >= inner * inner) Put(x, y, c);
        }
}

// A stroke `width` pixels wide from a to b with round ends. A route's
// stroke widens the box that ClearRoute restores.
void MinimapTexture::Thick(Vector2 a, Vector2 b, float width, Rgba c, bool track) {
    // At least half a pixel of radius keeps very thin strokes from slipping between pixel centres.
    float r = std::max(width * 0.5f, 0.5f);
    int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r));
    int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r));
    int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r));
    int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, texture_->width() - 1);
    y1 = std::min(y1, texture_->height() - 1);
    // A stroke wholly off the map leaves here, before it can touch the route box.
    if (x0 > x1 || y0 > y1) return;
    // The box grows by the clipped limits, so ClearRoute can index the pixel rows with it
    // directly.
    if (track) {
        routeMinX_ = std::min(routeMinX_, x0);
        routeMaxX_ = std::max(routeMaxX_, x1);
        routeMinY_ = std::min(routeMinY_, y0);
        routeMaxY_ = std::max(routeMaxY_, y1);
    }
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float px = static_cast<float>(x) + 0.5f - a.x, py = static_cast<float>(y) + 0.5f - a.y;
            // The nearest point on the segment is found as a share t of its length. Clamping t
            // gives the round ends, and a zero-length segment keeps t at 0 and becomes a dot. From
            // (2, 2) to (6, 2), pixel (8, 2) has t = 26 / 16, clamped to 1, so its distance is
            // measured from b.
            float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
            float ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= r * r) Put(x, y, c);
        }
}

// Even-odd fill of a closed outline, row by row.
void MinimapTexture::Polygon(const std::vector<Vector3>& outline, Rgba c) {
    if (outline.size() < 3) return;
    std::vector<Vector2> p;
    float lo = 1e9f, hi = -1e9f;
    for (const Vector3& v : outline) {
        p.push_back(PixelOf(v));
        lo = std::min(lo, p.back().y);
        hi = std::max(hi, p.back().y);
    }
    int y0 = std::max(0, static_cast<int>(std::floor(lo)));
    int y1 = std::min(texture_->height() - 1, static_cast<int>(std::ceil(hi)));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        float sy = static_cast<float>(y) + 0.5f;
        xs.clear();
        for (size_t i = 0; i < p.size(); ++i) {
            const Vector2& a = p[i];
            const Vector2& b = p[(i + 1) % p.size()];
            // Counting just one end of an edge as on the row makes a corner shared by two edges
            // cross consistently, so crossings come in pairs. It also skips level edges, which
            // would divide by zero.
            if ((a.y <= sy) != (b.y <= sy))
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        // Each pair of sorted crossings bounds an inside span, and pixels whose centres lie in it
        // are filled: crossings at 2.3 and 5.1 fill pixels 2 to 4.
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = static_cast<int>(std::ceil(xs[k] - 0.5f));
                 x <= static_cast<int>(std::floor(xs[k + 1] - 0.5f)); ++x)
                Put(x, y, c);
    }
}

void MinimapTexture::ClearRoute() {
    if (!hasRoute()) return;
    auto& px = texture_->pixels();
    size_t w = static_cast<size_t>(texture_->width());
    for (int y = routeMinY_; y <= routeMaxY_; ++y) {
        // Offsets are in bytes, four to a pixel. The box limits are inclusive, hence the + 1 in
        // the count.
        size_t from = (static_cast<size_t>(y) * w + static_cast<size_t>(routeMinX_)) * 4;
        size_t count = static_cast<size_t>(routeMaxX_ - routeMinX_ + 1) * 4;
        std::copy_n(base_.begin() + static_cast<std::ptrdiff_t>(from), count,
                    px.begin() + static_cast<std::ptrdiff_t>(from));
    }
    // An inside-out box lets the first tracked stroke set all four limits through plain min and
    // max.
    routeMinX_ = routeMinY_ = INT_MAX;
    routeMaxX_ = routeMaxY_ = -1;
    texture_->MarkChanged();
}

void MinimapTexture::DrawRoute(const Polyline& route) {
    // The old route must go first: its box would otherwise merge with the new one and its pixels
    // stay on show. A route of fewer than two points therefore just erases.
    ClearRoute();
    const auto& pts = route.points();
    // About a lane and a half wide, never thinner than two pixels.
    float width = std::max(2.0f, 5.0f / metresPerPixel_);
    for (size_t i = 1; i < pts.size(); ++i)
        Thick(PixelOf(pts[i - 1]), PixelOf(pts[i]), width, kRoute, true);
    texture_->MarkChanged();
}

}  // namespace packages
