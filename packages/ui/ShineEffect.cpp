/*
 * Draws a sloping band of light whose place follows from a clock alone. Update advances the clock,
 * position() turns it into a band centre, and Populate builds the band there as two quads, cuts
 * them to the element and gives each corner its own alpha. Shapes are worked out in the element's
 * unit square and scaled to its rectangle last, so width and slant are shares of its size.
 */
#include "packages/ui/ShineEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiNode.h"

namespace packages {

namespace {
using engine::Vector2;

// Cuts a convex polygon with the half plane a*x + b*y + c >= 0.
std::vector<Vector2> Cut(const std::vector<Vector2>& poly, float a, float b, float c) {
    // Walks the edges, keeping corners on the inner side and adding a point where an edge crosses
    // the line. Order is kept, an empty polygon stays empty, and a corner exactly on the line can
    // come out twice.
    std::vector<Vector2> out;
    for (size_t k = 0; k < poly.size(); ++k) {
        const Vector2& p = poly[k];
        const Vector2& q = poly[(k + 1) % poly.size()];
        float dp = a * p.x + b * p.y + c, dq = a * q.x + b * q.y + c;
        if (dp >= 0) out.push_back(p);
        // The signs differ here, so dp - dq is never zero. With dp = 1 and dq = -3 the new point
        // lies a quarter of the way from p to q.
        if ((dp >= 0) != (dq >= 0)) out.push_back(p + (q - p) * (dp / (dp - dq)));
    }
    return out;
}
}  // namespace

ShineEffect::ShineEffect() {
    // The band lies over the image, so it must not take the pointer from it.
    raycastTarget = false;
    color = {1, 1, 1, 0.55f};
}

void ShineEffect::Update() {
    clock_ += engine::Time::unscaledDeltaTime();
}

float ShineEffect::position() const {
    // An interval shorter than the sweep is stretched to the sweep's duration, so no sweep is cut
    // off.
    float cycle = std::max(duration, interval);
    float t = std::fmod(clock_, std::max(0.01f, cycle)) / std::max(0.01f, duration);
    // Sweeps from fully off the left edge to fully off the right one.
    float reach = width + slant;
    // By default reach is 0.7: at 0.35 s t is 0.5 and the centre is at 0.5; at 0.7 s it is at 1.7.
    // Until the cycle restarts t keeps growing past 1, and Populate draws nothing.
    return -reach + t * (1 + 2 * reach);
}

void ShineEffect::Populate(engine::UiMeshBuilder& out, const engine::UiNode& node) {
    float p = position();
    float reach = width + slant;
    if (p <= -reach || p >= 1 + reach) return;
    engine::Color c = DrawColor(node);
    const engine::Rect& r = node.rect;
    // In the element's unit square the band is |u - p - (v - 0.5) * slant| < width / 2;
    // two halves fading from the edges to the bright middle.
    float hw = width * 0.5f;
    // Alpha is blended between corners, so the bright middle has to be an edge shared by two
    // quads.
    for (int half = 0; half < 2; ++half) {
        float lo = half == 0 ? p - hw : p, hi = half == 0 ? p : p + hw;
        std::vector<Vector2> poly{{lo - 0.5f * slant, 0},
                                  {hi - 0.5f * slant, 0},
                                  {hi + 0.5f * slant, 1},
                                  {lo + 0.5f * slant, 1}};
        // Keeps u >= 0, then u <= 1. The quad already spans exactly 0 to 1 in height, so two cuts
        // are enough.
        poly = Cut(poly, 1, 0, 0);
        if (poly.size() >= 3) poly = Cut(poly, -1, 0, 1);
        if (poly.size() < 3) continue;
        std::vector<Vector2> pts, uvs;
        std::vector<engine::Color> cols;
        for (const Vector2& q : poly) {
            // Taking the slant out again gives the place across this half, also for corners made
            // by the cuts. With lo = 0.35 and hi = 0.5, a point at x = 0.425 and mid height gets
            // 0.5.
            float along = (q.x - (q.y - 0.5f) * slant - lo) / std::max(1e-4f, hi - lo);
            float a = half == 0 ? along : 1 - along;
            pts.push_back({r.x + q.x * r.width, r.y + q.y * r.height});
            uvs.push_back({0.5f, 0.5f});
            cols.push_back(c.WithAlpha(c.a * std::clamp(a, 0.0f, 1.0f)));
        }
        out.Polygon(node, pts, uvs, cols, nullptr);
    }
}

}  // namespace packages

using packages::ShineEffect;

KERBSIDE_COMPONENT(ShineEffect, "ShineEffect") {
    type.Base<engine::Graphic>()
        .Field("interval", &ShineEffect::interval)
        .Field("duration", &ShineEffect::duration)
        .Field("width", &ShineEffect::width)
        .Field("slant", &ShineEffect::slant);
}
