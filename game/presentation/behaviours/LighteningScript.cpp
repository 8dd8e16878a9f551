/*
 * Draws a flickering bolt with a LineRenderer, adding one to the object if it has none. OnEnable
 * builds the table of texture offsets and starts the Redraw routine, which calls DrawOnce and
 * waits until OnDisable clears run_. Each draw jitters the inner points afresh and picks a
 * sprite-sheet tile.
 */
#include "game/presentation/behaviours/LighteningScript.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

// The fraction of i / cols gives the column offset and its whole part the row. With 2 columns and
// 8 rows, tile 5 gives 2.5, so the offset is (0.5, 0.25).
engine::Vector2 LighteningScript::Tile(int i, int cols, int rowCount) {
    float per = static_cast<float>(i) / static_cast<float>(cols);
    float frac = per - std::floor(per);
    return {frac, std::floor(per) / static_cast<float>(rowCount)};
}

void LighteningScript::OnEnable() {
    max_ = columns * rows;
    engine::LineRenderer* line = GetComponent<engine::LineRenderer>();
    if (!line) line = gameObject()->AddComponent<engine::LineRenderer>();
    line_ = line;
    line->SetPositionCount(points);
    line->material = mat;
    offsets_.clear();
    for (int i = 0; i < max_; ++i) offsets_.push_back(Tile(i, columns, rows));
    // Must be set before the routine starts, as Redraw's loop tests it first.
    run_ = true;
    StartRoutine(Redraw());
    line->SetEnabled(true);
}

void LighteningScript::OnDisable() {
    if (auto* line = line_.Get()) line->SetEnabled(false);
    run_ = false;
}

void LighteningScript::DrawOnce() {
    engine::LineRenderer* line = line_.Get();
    engine::GameObject* to = target.Get();
    // Two points are the least a line needs, and the interpolation below divides by points - 1.
    if (!line || !to || points < 2) return;
    index_ = index_ + 1 >= max_ ? 0 : index_ + 1;
    // Set again on each draw, since points may have changed since OnEnable.
    line->SetPositionCount(points);
    line->SetWidth(lineScale, lineScale);
    engine::Vector3 a = transform().position(), b = to->transform().position();
    line->SetPosition(0, a);
    line->SetPosition(points - 1, b);
    engine::Random& random = engine::Engine::Current().random();
    // Scales the jitter with the bolt's length: 10 units long, 0.1 displacement and 5 points give
    // 0.2 either way.
    float d = distanceBasedDisplacement ? engine::Vector3::Distance(a, b) * pointsDisplacement /
                                              static_cast<float>(points)
                                        : pointsDisplacement;
    // The first and last points are left out, so the bolt stays fixed to both objects.
    for (int i = 1; i < points - 1; ++i) {
        engine::Vector3 p =
            engine::Vector3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(points - 1));
        p.y += random.Range(-d, d);
        p.x += random.Range(-d, d);
        if (zDisplacement) p.z += random.Range(-d, d);
        line->SetPosition(i, p);
    }
    engine::Vector2 tile = randomize && max_ > 0
                               ? offsets_[static_cast<size_t>(random.Range(0, max_))]
                               : Tile(index_, columns, rows);
    if (line->material) line->material->SetTextureOffset("_MainTex", tile);
}

engine::Routine LighteningScript::Redraw() {
    while (run_) {
        DrawOnce();
        // A rate of zero or less would give no usable wait, so it falls back to ten redraws a
        // second.
        co_await engine::Wait(framesPerSecond > 0 ? 1.0f / framesPerSecond : 0.1f);
    }
}

}  // namespace game

using game::LighteningScript;

KERBSIDE_COMPONENT(LighteningScript, "LighteningScript") {
    type.Field("target", &LighteningScript::target)
        .Field("mat", &LighteningScript::mat)
        .Field("columns", &LighteningScript::columns)
        .Field("rows", &LighteningScript::rows)
        .Field("framesPerSecond", &LighteningScript::framesPerSecond)
        .Field("randomize", &LighteningScript::randomize)
        .Field("points", &LighteningScript::points)
        .Field("pointsDisplacement", &LighteningScript::pointsDisplacement)
        .Field("lineScale", &LighteningScript::lineScale)
        .Field("distanceBasedDisplacement", &LighteningScript::distanceBasedDisplacement)
        .Field("zDisplacement", &LighteningScript::zDisplacement);
}
