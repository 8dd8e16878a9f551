#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::Render(const RenderList& frame) {
    ++frames_;
    last_ = frame.stats;
    uiTriangles_ = (frame.ui.indices.size() + frame.overlay.indices.size()) / 3;
}

}  // namespace engine
