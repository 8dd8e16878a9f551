/*
 * Posts the input work to the engine's executor before starting the frame, and draws in two
 * passes, scene and then interface, that reuse one scratch list.
 */
#include "engine/platform/FrameDriver.h"

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void FrameDriver::Frame(float dt) {
    Engine& e = engine_;
    // BeginFrame must come before Process, which routes the pointer events of the frame just
    // begun.
    e.executor().Post([&e] {
        InputSystem& in = e.Subsystem<InputSystem>();
        in.BeginFrame(Time::unscaledDeltaTime());
        e.Subsystem<EventSystem>().Process(in.pointerEvents());
    });
    e.Frame(dt);
}

void FrameDriver::Draw(Renderer& renderer, RenderList& scratch, int width, int height) {
    FrameBuilder::BuildScene(scratch, width, height);
    renderer.RenderScene(scratch);
    // Gathered while the renderer's threads draw the views.
    FrameBuilder::BuildScreen(scratch);
    renderer.RenderInterface(scratch);
}

}  // namespace engine
