#pragma once

namespace engine {

class Engine;
class Renderer;
struct RenderList;

// Runs one engine frame the way both builds do: the input queued since the
// last frame is applied and the interface routes this frame's pointer events
// at the start of the frame (inside it, where posted work runs), then the
// game's frame; afterwards, when a renderer is given, the frame's drawing is
// gathered and drawn. Drawing only reads the scene, so a run with a window
// and one without step through exactly the same game states.
class FrameDriver {
public:
    explicit FrameDriver(Engine& engine) : engine_(engine) {}

    void Frame(float realDeltaSeconds);
    // Gathers what the current scene shows for a screen of that size and draws it.
    void Draw(Renderer& renderer, RenderList& scratch, int width, int height);

private:
    Engine& engine_;
};

}  // namespace engine
