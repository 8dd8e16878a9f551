#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace packages {

// Circles a target at a distance, turned by drags: the player swings the
// camera round the vehicle with a finger or the mouse. Input comes in
// through OnDrag/Zoom (or Feed) from whatever reads the pointer; this
// package never touches the platform's input itself.
//
// Drag deltas are screen pixels, x to the right and y down the screen:
// dragging right swings the camera round to the right (yaw up), dragging
// down raises it over the target (pitch up). Input is used in LateUpdate
// and then cleared; while takeInput is off it is thrown away. With damping
// the camera eases towards the wanted angles on real time (it still works
// while the game is paused).
class OrbitCamera : public engine::Component {
public:
    struct Input {
        float dragX = 0;
        float dragY = 0;
        float zoom = 0;  // steps; positive moves closer
    };

    engine::Ref<engine::GameObject> target;
    float distance = 6.0f;
    float xSpeed = 0.3f;  // degrees per pixel
    float ySpeed = 0.2f;
    float yMinLimit = -10.0f;
    float yMaxLimit = 80.0f;
    float distanceMin = 2.0f;
    float distanceMax = 20.0f;
    float zoomSpeed = 1.0f;  // units per step
    float damping = 0.0f;    // 0: follow the input at once
    bool takeInput = true;

    void OnDrag(float dx, float dy);
    void Zoom(float steps);
    void Feed(const Input& input);

    float yaw() const { return wantedYaw_; }
    float pitch() const { return wantedPitch_; }
    // Puts the camera at these angles at once.
    void SetAngles(float yawDegrees, float pitchDegrees);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Input pending_;
    float wantedYaw_ = 0, wantedPitch_ = 0;
    float yaw_ = 0, pitch_ = 0;
};

}  // namespace packages
