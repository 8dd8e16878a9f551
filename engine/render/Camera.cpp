#include "engine/render/Camera.h"

#include "engine/reflect/TypeBuilder.h"

KERBSIDE_COMPONENT(engine::Camera, "Camera") {
    type.Field("fieldOfView", &engine::Camera::fieldOfView)
        .Field("nearClipPlane", &engine::Camera::nearClipPlane)
        .Field("farClipPlane", &engine::Camera::farClipPlane)
        .Field("depth", &engine::Camera::depth);
}
