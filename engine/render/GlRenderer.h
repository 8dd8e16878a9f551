#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// Draws frames with OpenGL 3.3 core (shaders kept to what OpenGL ES 3.0
// accepts) into the current context's default framebuffer: per camera the
// sky, lit instanced meshes with fog and (quality allowing) sun shadows,
// particles and lines; then the canvases and the overlay. Multisampling,
// when the quality level asks for it, renders the 3-D part off screen and
// resolves it. Meshes and textures are uploaded on first use and again when
// their version changes. Needs a current GL context for its whole life.
class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Ends with a flush, so the software rasteriser's threads start on the
    // views while the caller gathers the interface.
    void RenderScene(const RenderList& frame) override;
    // The copy of an off-screen view to the window, the canvases, the overlay.
    void RenderInterface(const RenderList& frame) override;
    // Waits until the GPU has finished (frame timing; offscreen contexts).
    void Finish();
    // The default framebuffer as RGBA rows, top row first.
    std::vector<uint8_t> ReadPixels(int width, int height);
    // Writes the default framebuffer as a PNG; false and `error` set on failure.
    bool SavePng(const std::string& path, int width, int height, std::string* error);
    // "OpenGL 4.5 (Core Profile) Mesa ..." for logs.
    std::string Description() const;

    // One pass of a frame and the wall time it took, in milliseconds.
    struct PassTime {
        const char* name;
        double ms;
    };
    // While on, every pass is waited for (glFinish) before and after it, so
    // each one's time is its own; that costs the overlap of the CPU and the
    // GPU, so only the frame-rate benchmark turns it on, and only on some frames.
    void SetPassTiming(bool on);
    // The passes of the last frame drawn with timing on, in drawing order.
    const std::vector<PassTime>& passTimes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
