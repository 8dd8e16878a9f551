/*
 * Plays a panel's entrance by writing its scale, position or alpha as a function of progress from
 * 0 to 1. Awake stores the resting pose, OnEnable restarts the clock, Update advances it, and
 * Apply does the writing. Each pose is computed from the stored rest, not from the current one, so
 * replays don't drift.
 */
#include "packages/ui/UIAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace packages {

namespace {

// Overshoots a little and settles: the usual "pop" of a panel.
float BackOut(float t) {
    // The constants make it exactly 0 at t = 0 and 1 at t = 1, with a peak of about 1.1 near t =
    // 0.58. A startScale of 0.6 therefore peaks at about 1.04.
    const float c1 = 1.70158f, c3 = c1 + 1;
    float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}
float CubicOut(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}
}  // namespace

void UIAnimation::Awake() {
    // Must run before the first Apply(0), which would otherwise be stored as the resting pose.
    restScale_ = transform().localScale();
    if (auto* rt = GetComponent<engine::RectTransform>()) restPosition_ = rt->anchoredPosition;
}

void UIAnimation::OnEnable() {
    elapsed_ = 0;
    playing_ = true;
    // Sets the starting pose at once, so the panel isn't shown at rest before the first Update.
    Apply(0);
}

void UIAnimation::OnDisable() {
    // Left at rest, so a panel switched off mid-animation looks right in data and copies.
    playing_ = false;
    Apply(1);
}

float UIAnimation::progress() const {
    if (!playing_) return 1;
    // Stays at 0 through the delay. With delay 0.1 and duration 0.3, an elapsed time of 0.25 gives
    // 0.5. The small floor lets a zero duration finish without dividing by zero.
    return std::clamp((elapsed_ - delay) / std::max(1e-4f, duration), 0.0f, 1.0f);
}

void UIAnimation::Update() {
    if (!playing_) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    float t = progress();
    // Applied before playing_ is cleared, so the last frame lands on the exact resting pose.
    Apply(t);
    if (t >= 1) playing_ = false;
}

void UIAnimation::Apply(float t) {
    auto* rt = GetComponent<engine::RectTransform>();
    if (animation == UIAppear::Pop) {
        float s = startScale + (1 - startScale) * BackOut(t);
        // Slides without a RectTransform move nothing, though their fade below still runs.
        transform().SetLocalScale(restScale_ * s);
    } else if (animation != UIAppear::Fade && rt) {
        float off = (1 - CubicOut(t)) * slideDistance;
        // The direction points to where the panel starts, so SlideUp begins below its rest.
        // Halfway through, a distance of 120 has shrunk to 15.
        engine::Vector2 dir = animation == UIAppear::SlideUp     ? engine::Vector2{0, -1}
                              : animation == UIAppear::SlideDown ? engine::Vector2{0, 1}
                              : animation == UIAppear::SlideLeft ? engine::Vector2{1, 0}
                                                                 : engine::Vector2{-1, 0};
        rt->anchoredPosition = restPosition_ + dir * off;
    }
    if ((fade || animation == UIAppear::Fade))
        if (auto* g = GetComponent<engine::CanvasGroup>()) g->alpha = CubicOut(t);
}

}  // namespace packages

namespace engine {}  // namespace engine

using packages::UIAnimation;

KERBSIDE_COMPONENT(UIAnimation, "UIAnimation") {
    type.Field("animation", &UIAnimation::animation)
        .Field("duration", &UIAnimation::duration)
        .Field("delay", &UIAnimation::delay)
        .Field("startScale", &UIAnimation::startScale)
        .Field("slideDistance", &UIAnimation::slideDistance)
        .Field("fade", &UIAnimation::fade);
}
