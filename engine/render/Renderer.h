#pragma once
#include "engine/render/RenderList.h"

namespace engine {

// Draws a frame's RenderList somewhere. The window build uses the OpenGL
// renderer; headless runs use the null renderer (or none at all).
class Renderer {
public:
    virtual ~Renderer() = default;
    // The 3-D views. A renderer that draws on other threads sets them going
    // here, so the interface can be gathered on this one meanwhile.
    virtual void RenderScene(const RenderList& frame) = 0;
    // The canvases and the overlay, over what RenderScene drew.
    virtual void RenderInterface(const RenderList& frame) = 0;
    // A whole frame gathered at once.
    void Render(const RenderList& frame) {
        RenderScene(frame);
        RenderInterface(frame);
    }
};

}  // namespace engine
