#pragma once
#include "engine/object/Component.h"

namespace engine {

// A view into the scene. The window build draws through the enabled ones;
// headless runs keep the values only.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int depth = 0;
};

}  // namespace engine
