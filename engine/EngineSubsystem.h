#pragma once

namespace engine {

class Engine;

// A system the engine runs beside the world (physics, navigation, audio).
// Made on first use through Engine::Subsystem<T>() and destroyed after every
// object is gone, so components may unregister from it in their destructors.
class EngineSubsystem {
public:
    virtual ~EngineSubsystem() = default;
    // After each FixedUpdate pass, with the fixed step length.
    virtual void FixedStep(float) {}
    // After LateUpdate, once per frame.
    virtual void LateFrame() {}
};

}  // namespace engine
