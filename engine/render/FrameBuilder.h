#pragma once
#include "engine/render/RenderList.h"

namespace engine {

// Gathers the running engine's drawable state into a RenderList for a
// screen of `width` x `height` pixels: cameras in depth order, meshes culled
// by the view and the quality level's draw distance, batched by mesh and
// material, particles and lines turned towards each camera, the canvases
// and this frame's overlay commands. Reads the scene only.
class FrameBuilder {
public:
    static void Build(RenderList& out, int width, int height);
    // Build without the interface and the overlay (left empty), so they can
    // be gathered while the views are drawn.
    static void BuildScene(RenderList& out, int width, int height);
    // The interface and the overlay of a frame BuildScene gathered, at its size.
    static void BuildScreen(RenderList& out);
    // The interface alone (also used by tests and the null renderer).
    static void BuildInterface(UiDrawList& out);
    static void BuildOverlay(UiDrawList& out, int width, int height);
};

}  // namespace engine
