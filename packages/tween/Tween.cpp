/*
 * Creates float animations and adjusts them through a small handle. Tween::Value fills an entry
 * and moves it into TweenSystem, which owns it from then on; the handle holds just an id. Each
 * setter looks the entry up afresh, so it has no effect once the tween has finished or been
 * cancelled. Apply keeps no state: TweenSystem::LateFrame calls it to bend the elapsed share of a
 * pass before blending the two end values.
 */
#include "packages/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/object/Object.h"
#include "packages/tween/TweenSystem.h"

namespace packages {

Tween Tween::Value(float from, float to, float seconds, std::function<void(float)> onUpdate) {
    TweenSystem::Entry s;
    s.from = from;
    s.to = to;
    // A negative time counts as zero. LateFrame then ends the pass at the first update that runs,
    // so it never divides by this duration.
    s.duration = std::max(0.0f, seconds);
    s.onUpdate = std::move(onUpdate);
    return Tween(TweenSystem::Current().Add(std::move(s)));
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = TweenSystem::Current().Find(id_)) s->ease = ease;
    return *this;
}

Tween& Tween::SetLoop(TweenLoop loop, int passes) {
    if (auto* s = TweenSystem::Current().Find(id_)) {
        s->loop = loop;
        // Once forces a single pass whatever was asked for. Otherwise -5 becomes -1 (for ever) and
        // 0 becomes 1, since LateFrame counts a pass after playing it.
        s->passes = loop == TweenLoop::Once ? 1 : (passes < 0 ? -1 : std::max(1, passes));
    }
    return *this;
}

Tween& Tween::SetTime(TweenTime time) {
    if (auto* s = TweenSystem::Current().Find(id_)) s->time = time;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* s = TweenSystem::Current().Find(id_)) s->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetOwner(const engine::Object* owner) {
    if (auto* s = TweenSystem::Current().Find(id_)) {
        s->owner = engine::Ref<engine::Object>::FromId(owner ? owner->Id() : engine::ObjectId{});
        // An empty reference alone could mean no owner or a destroyed one; this flag tells
        // LateFrame which. Passing null detaches the tween from its owner.
        s->hasOwner = owner != nullptr;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> done) {
    if (auto* s = TweenSystem::Current().Find(id_)) s->onComplete = std::move(done);
    return *this;
}

void Tween::Cancel() {
    if (id_) TweenSystem::Current().Cancel(id_);
}

bool Tween::IsRunning() const {
    return id_ && TweenSystem::Current().Find(id_) != nullptr;
}

float Tween::Apply(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Returning the ends untouched keeps them exact, free of rounding in the cubic and cosine
    // curves.
    if (t == 0.0f || t == 1.0f) return t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The halves meet at t = 0.5: 2 * 0.25 = 0.5 and -1 + 3 * 0.5 = 0.5.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(std::numbers::pi_v<float> * t));
    }
    return t;
}

}  // namespace packages
