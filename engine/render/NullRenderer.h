#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// Draws nothing: counts frames and keeps the last frame's numbers, for
// headless runs and tests that want to see what would have been drawn.
class NullRenderer : public Renderer {
public:
    void RenderScene(const RenderList& frame) override;
    void RenderInterface(const RenderList& frame) override;
    int frames() const { return frames_; }
    const RenderList::Stats& lastStats() const { return last_; }
    size_t lastUiTriangles() const { return uiTriangles_; }

private:
    int frames_ = 0;
    RenderList::Stats last_;
    size_t uiTriangles_ = 0;
};

}  // namespace engine
