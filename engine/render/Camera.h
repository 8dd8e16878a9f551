#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

class RenderRegistry;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view into the scene, from its object's pose, looking along its forward
// (+z). Every enabled camera draws, lowest depth first; later ones draw over
// earlier ones (clear "Depth" to overlay). Other components move the camera
// by moving its object (follow and orbit cameras).
class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = -1;  // layers drawn: bit n for layer n

    // The enabled camera on an object tagged "MainCamera", else the enabled
    // camera with the lowest depth; nullptr when none is enabled.
    static Camera* main();
    // Enabled cameras by depth (then by the order they were enabled).
    static std::vector<Camera*> allCameras();

    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix(float aspect) const;
    // Pixels from the lower-left corner of a screen of that size; z is the
    // distance in front of the camera (negative when behind it).
    Vector3 WorldToScreenPoint(const Vector3& world, float screenWidth, float screenHeight) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderRegistry* registry_ = nullptr;
};

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr const char* Name = "clear flags";
    static constexpr EnumName<CameraClearFlags> names[] = {
        {CameraClearFlags::Skybox, "Skybox"},
        {CameraClearFlags::SolidColor, "SolidColor"},
        {CameraClearFlags::Depth, "Depth"},
        {CameraClearFlags::Nothing, "Nothing"},
    };
};

}  // namespace engine
