#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandler.h"

namespace game {

// On a touch area: dragging zooms the camera in and fades the interface out;
// letting go zooms back. A new zoom always stops the one running.
class CamZoomControl : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::CanvasGroup> MainCanvasGroup;
    engine::Ref<engine::Camera> ZoomCam;
    float NormalCam_FOV = 60.0f;
    float ZoomedCam_FOV = 30.0f;
    float Zoom_time = 0.5f;
    bool isPressing = false;

    // Without an event: the same zooms, leaving isPressing alone.
    void OnBeginDrag();
    void OnEndDrag();
    bool Zooming() const { return zoom_.IsRunning(); }

    unsigned HandledPointerEvents() const override { return kDrags; }
    void OnBeginDrag(engine::PointerEventData&) override { OnBeginDrag(); }
    void OnDrag(engine::PointerEventData&) override { isPressing = true; }
    void OnEndDrag(engine::PointerEventData&) override {
        isPressing = false;
        OnEndDrag();
    }

private:
    void StartZoom(float alpha, float fov);
    engine::Routine ZoomTo(float alpha, float fov, float duration);
    engine::RoutineHandle zoom_;
};

}  // namespace game
