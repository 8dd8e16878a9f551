/*
 * Counts one frame per RenderScene call; RenderInterface only replaces the triangle total, at
 * three indices each.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::RenderScene(const RenderList& frame) {
    ++frames_;
    last_ = frame.stats;
}

void NullRenderer::RenderInterface(const RenderList& frame) {
    uiTriangles_ = (frame.ui.indices.size() + frame.overlay.indices.size()) / 3;
}

}  // namespace engine
