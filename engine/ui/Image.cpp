/*
 * Turns an image's settings into textured quads or a triangle fan for the mesh builder. Populate
 * first settles colour, texture coordinates and the rectangle, then takes one route: nine quads
 * for a sliced sprite, one for a whole picture, one trimmed quad for a straight fill, or a fan for
 * a radial fill. Fills cut positions and texture coordinates by the same fractions, so a partial
 * fill reveals the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiNode.h"

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// A point on the border of the unit square seen from its centre at `angle` (radians).
Vector2 Border(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // Dividing by the larger component pushes the direction out to the square's edge: 0 degrees
    // gives (1, 0.5) and 45 degrees gives (1, 1). That component is at least about 0.7, so the
    // divisor is never zero.
    float m = std::max(std::fabs(c), std::fabs(s));
    return {0.5f + 0.5f * c / m, 0.5f + 0.5f * s / m};
}
}  // namespace

void Image::Populate(UiMeshBuilder& out, const UiNode& node) {
    Color col = DrawColor(node);
    TextureRef tex = sprite ? sprite->texture : nullptr;
    Rect uv = sprite ? sprite->uv : Rect{0, 0, 1, 1};
    Rect r = node.rect;
    // Fits the sprite's proportions inside the rectangle and centres the result. A 200x100 sprite
    // in a 300x100 rectangle has want = 2, so the width becomes 200 and x moves by 50.
    if (preserveAspect && sprite && sprite->pixelHeight() > 0 && r.height > 0) {
        float want = sprite->pixelWidth() / sprite->pixelHeight();
        if (r.width / r.height > want) {
            float w = r.height * want;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            float h = r.width / want;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }

    // A sliced image whose sprite has no border or no texture falls through to the plain quad
    // below.
    if (type == ImageType::Sliced && sprite && sprite->hasBorder() && tex) {
        float k = 1.0f / std::max(0.01f, pixelsPerUnitMultiplier);
        float bl = sprite->borderLeft * k, br = sprite->borderRight * k;
        float bb = sprite->borderBottom * k, bt = sprite->borderTop * k;
        // Shrink the borders evenly when the image is smaller than they are.
        float sx = std::min(1.0f, r.width / std::max(1e-4f, bl + br));
        float sy = std::min(1.0f, r.height / std::max(1e-4f, bb + bt));
        // With borders of 20 + 20 in a width of 30, sx is 0.75: each side becomes 15 and the
        // middle column has no width, so the columns never overlap.
        bl *= sx, br *= sx, bb *= sy, bt *= sy;
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
        // Texture cuts use the full borders even when the drawn ones were scaled or shrunk, so the
        // whole corner art stays visible, only smaller.
        float us[4] = {uv.xMin(), uv.xMin() + sprite->borderLeft / tw,
                       uv.xMax() - sprite->borderRight / tw, uv.xMax()};
        float vs[4] = {uv.yMin(), uv.yMin() + sprite->borderBottom / th,
                       uv.yMax() - sprite->borderTop / th, uv.yMax()};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                out.Quad(node, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                         {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, col, tex);
        return;
    }

    if (type != ImageType::Filled) {
        out.Quad(node, r, uv, col, tex);
        return;
    }

    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        bool horizontal = fillMethod == FillMethod::Horizontal;
        bool fromFar = fillOrigin == 1;
        // The kept span as fractions of the rectangle: a fill of 0.25 keeps 0 to 0.25 from the
        // near side, or 0.75 to 1 from the far side.
        float a0 = fromFar ? 1 - f : 0, a1 = fromFar ? 1 : f;
        Rect part = horizontal ? Rect{r.x + r.width * a0, r.y, r.width * (a1 - a0), r.height}
                               : Rect{r.x, r.y + r.height * a0, r.width, r.height * (a1 - a0)};
        Rect puv = horizontal ? Rect{uv.x + uv.width * a0, uv.y, uv.width * (a1 - a0), uv.height}
                              : Rect{uv.x, uv.y + uv.height * a0, uv.width, uv.height * (a1 - a0)};
        out.Quad(node, part, puv, col, tex);
        return;
    }

    // A full turn covers the whole rectangle, so one quad replaces the fan.
    if (f >= 1) {
        out.Quad(node, r, uv, col, tex);
        return;
    }
    // Radial: a fan from the centre through the square's corners the sweep passes.
    const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
    float a0 = starts[std::clamp(fillOrigin, 0, 3)];
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = f * 2 * kPi;
    std::vector<float> angles{a0};
    // Corners lie at odd multiples of 45 degrees.
    for (int k = -8; k <= 8; ++k) {
        float corner = kPi / 4 + static_cast<float>(k) * kPi / 2;
        // Distance from the start measured in the sweep's direction, so one test serves both
        // directions. The small margins drop corners that coincide with either end, which would
        // add empty triangles.
        float along = (corner - a0) * dir;
        if (along > 1e-5f && along < sweep - 1e-5f) angles.push_back(corner);
    }
    // The start angle stays first and the end is appended after sorting, so the points run in
    // sweep order.
    std::sort(angles.begin() + 1, angles.end(),
              [&](float x, float y) { return (x - a0) * dir < (y - a0) * dir; });
    angles.push_back(a0 + dir * sweep);
    // Point 0 is the centre and the rest follow the border. A quarter fill clockwise from the top
    // gives (0.5, 1), (1, 1) and (1, 0.5) in unit coordinates.
    std::vector<Vector2> pts{{r.x + r.width * 0.5f, r.y + r.height * 0.5f}};
    std::vector<Vector2> uvs{{uv.x + uv.width * 0.5f, uv.y + uv.height * 0.5f}};
    for (float a : angles) {
        Vector2 n = Border(a);
        pts.push_back({r.x + r.width * n.x, r.y + r.height * n.y});
        uvs.push_back({uv.x + uv.width * n.x, uv.y + uv.height * n.y});
    }
    out.Fan(node, pts, uvs, col, tex);
}

}  // namespace engine

using engine::Image;

KERBSIDE_COMPONENT(Image, "Image") {
    type.Base<engine::Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}
