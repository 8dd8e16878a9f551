#include "packages/tween/TweenSystem.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"

namespace packages {

TweenSystem::TweenSystem(engine::Engine& engine) : engine_(engine) {}

TweenSystem& TweenSystem::Current() {
    return engine::Engine::Current().Subsystem<TweenSystem>();
}

uint64_t TweenSystem::Add(Entry entry) {
    entry.createdFrame = engine_.time().frameCount;
    uint64_t id = nextId_++;
    tweens_.emplace(id, std::move(entry));
    return id;
}

TweenSystem::Entry* TweenSystem::Find(uint64_t id) {
    auto it = tweens_.find(id);
    return it == tweens_.end() ? nullptr : &it->second;
}

void TweenSystem::Cancel(uint64_t id) {
    tweens_.erase(id);
}

void TweenSystem::LateFrame() {
    const auto& clock = engine_.time();
    // Callbacks may add or cancel tweens: walk a list of the ids there now.
    std::vector<uint64_t> ids;
    ids.reserve(tweens_.size());
    for (const auto& [id, t] : tweens_) ids.push_back(id);

    for (uint64_t id : ids) {
        Entry* t = Find(id);
        if (!t || t->createdFrame == clock.frameCount) continue;
        if (t->hasOwner && !t->owner) {
            tweens_.erase(id);
            continue;
        }
        double dt = t->time == TweenTime::Real ? clock.unscaledDeltaTime : clock.deltaTime;
        // No time passed (a scaled tween in a paused game): nothing changes.
        if (dt <= 0) continue;
        if (t->delay > 0) {
            t->delay -= static_cast<float>(dt);
            if (t->delay > 0) continue;
            dt = -t->delay;
            t->delay = 0;
        }
        t->elapsed += dt;
        const float a = t->backwards ? t->to : t->from;
        const float b = t->backwards ? t->from : t->to;
        // A hair of slack so that 0.1 s x 5 frames ends on the fifth.
        if (t->elapsed + 1e-6 < t->duration) {
            float f = Tween::Apply(t->ease, static_cast<float>(t->elapsed / t->duration));
            auto update = t->onUpdate;
            if (update) update(a + (b - a) * f);
            continue;
        }
        // End of a pass: report its end value exactly.
        auto update = t->onUpdate;
        if (update) update(b);
        t = Find(id);  // the callback may have cancelled it
        if (!t) continue;
        ++t->passesDone;
        if (t->loop == TweenLoop::Once || (t->passes >= 0 && t->passesDone >= t->passes)) {
            auto done = std::move(t->onComplete);
            tweens_.erase(id);
            if (done) done();
            continue;
        }
        t->elapsed = t->duration > 0 ? std::max(0.0, t->elapsed - t->duration) : 0.0;
        if (t->loop == TweenLoop::PingPong) t->backwards = !t->backwards;
    }
}

}  // namespace packages
