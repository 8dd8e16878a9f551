#pragma once
#include "engine/render/RenderList.h"

namespace engine {

// Draws a frame's RenderList somewhere. The window build uses the OpenGL
// renderer; headless runs use the null renderer (or none at all).
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(const RenderList& frame) = 0;
};

}  // namespace engine
