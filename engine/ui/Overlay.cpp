/*
 * Collects overlay drawing commands in a queue held by the current engine and hands out copies for
 * drawing. The draw calls all go through Record, which numbers the command and appends it to the
 * current frame's list. The list is emptied lazily, by the first command of a new frame, so
 * readers compare the frame stamp as well.
 */
#include "engine/ui/Overlay.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

// One engine's commands, stamped with the frame they belong to.
class OverlayQueue : public EngineSubsystem {
public:
    explicit OverlayQueue(Engine&) {}
    std::vector<Overlay::Command>& ForThisFrame() {
        if (frame_ != Time::frameCount()) {
            commands_.clear();
            frame_ = Time::frameCount();
        }
        return commands_;
    }
    // Being const, this leaves stale commands in place and returns an empty list instead when the
    // stamp is from another frame.
    std::vector<Overlay::Command> Read() const {
        return frame_ == Time::frameCount() ? commands_ : std::vector<Overlay::Command>{};
    }
    // Keeps counting across frames, so order values do not restart at 0.
    uint64_t next = 0;

private:
    std::vector<Overlay::Command> commands_;
    // Starts at a value no real frame count reaches, so nothing counts as recorded before the
    // first command.
    uint64_t frame_ = ~0ull;
};

void Record(Overlay::Command c) {
    Engine* e = Engine::CurrentOrNull();
    // Without a current engine there is no queue, and the command is dropped.
    if (!e) return;
    auto& q = e->Subsystem<OverlayQueue>();
    c.order = q.next++;
    q.ForThisFrame().push_back(std::move(c));
}

Rect Full() {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace

void Overlay::DrawFullScreen(const TextureRef& texture, float alpha, int depth) {
    Record({Full(),
            texture,
            Color::White().WithAlpha(std::clamp(alpha, 0.0f, 1.0f)),
            depth,
            {},
            0,
            0});
}

void Overlay::DrawFullScreen(const Color& color, float alpha, int depth) {
    // The colour's own alpha is kept as a factor: 0.5 drawn at alpha 0.5 ends up at 0.25.
    Record({Full(),
            nullptr,
            color.WithAlpha(color.a * std::clamp(alpha, 0.0f, 1.0f)),
            depth,
            {},
            0,
            0});
}

void Overlay::DrawTexture(const Rect& r, const TextureRef& texture, const Color& color, int depth) {
    Record({r, texture, color, depth, {}, 0, 0});
}

void Overlay::Label(const Rect& r, const std::string& text, int fontSize, const Color& color,
                    int depth) {
    Record({r, nullptr, color, depth, text, fontSize, 0});
}

std::vector<Overlay::Command> Overlay::Commands() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->Subsystem<OverlayQueue>().Read() : std::vector<Command>{};
}

std::vector<Overlay::Command> Overlay::DrawOrder() {
    std::vector<Command> c = Commands();
    // The sort must be stable, since equal depths rely on keeping their call order.
    std::stable_sort(c.begin(), c.end(),
                     [](const Command& a, const Command& b) { return a.depth > b.depth; });
    return c;
}

}  // namespace engine
