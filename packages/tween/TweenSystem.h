#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "engine/EngineSubsystem.h"
#include "engine/object/Ref.h"
#include "packages/tween/Tween.h"

namespace engine {
class Engine;
}

namespace packages {

// Runs the running engine's tweens once per frame, after LateUpdate (the
// engine's LateFrame hook). Tween is the way to use it.
class TweenSystem : public engine::EngineSubsystem {
public:
    struct Entry {
        float from = 0, to = 1, duration = 1;
        std::function<void(float)> onUpdate;
        std::function<void()> onComplete;
        Ease ease = Ease::Linear;
        TweenLoop loop = TweenLoop::Once;
        int passes = 1;  // -1: for ever
        TweenTime time = TweenTime::Real;
        float delay = 0;
        engine::Ref<engine::Object> owner;
        bool hasOwner = false;
        // Run state.
        uint64_t createdFrame = 0;
        double elapsed = 0;
        int passesDone = 0;
        bool backwards = false;
    };

    explicit TweenSystem(engine::Engine& engine);
    static TweenSystem& Current();

    uint64_t Add(Entry entry);
    Entry* Find(uint64_t id);
    void Cancel(uint64_t id);
    size_t Count() const { return tweens_.size(); }

    void LateFrame() override;

private:
    engine::Engine& engine_;
    std::map<uint64_t, Entry> tweens_;
    uint64_t nextId_ = 1;
};

}  // namespace packages
