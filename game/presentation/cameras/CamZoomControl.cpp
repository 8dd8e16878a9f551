/*
 * Animates the camera's field of view and the interface's opacity together. Starting a drag heads
 * for alpha 0 and the zoomed view, ending it for alpha 1 and the normal view; both go through
 * StartZoom.
 */
#include "game/presentation/cameras/CamZoomControl.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void CamZoomControl::OnBeginDrag() {
    StartZoom(0, ZoomedCam_FOV);
}
void CamZoomControl::OnEndDrag() {
    StartZoom(1, NormalCam_FOV);
}

void CamZoomControl::StartZoom(float alpha, float fov) {
    // Two running routines would write the same alpha and field of view against each other.
    StopRoutine(zoom_);
    zoom_ = StartRoutine(ZoomTo(alpha, fov, Zoom_time));
}

engine::Routine CamZoomControl::ZoomTo(float alpha, float fov, float duration) {
    engine::CanvasGroup* group = MainCanvasGroup.Get();
    engine::Camera* cam = ZoomCam.Get();
    // Starting from the current values lets an interrupted zoom turn back without a jump.
    float startAlpha = group ? group->alpha : 1.0f;
    float startFov = cam ? cam->fieldOfView : fov;
    float time = 0;
    while (time < duration) {
        // The loop condition keeps duration above zero here. At 0.25 s of 0.5 s, k is 0.5, so a
        // zoom from 60 to 30 stands at 45.
        float k = time / duration;
        // Resolved again on each pass, since either object may have gone during the wait.
        if ((group = MainCanvasGroup.Get())) group->alpha = startAlpha + (alpha - startAlpha) * k;
        if ((cam = ZoomCam.Get())) cam->fieldOfView = startFov + (fov - startFov) * k;
        if (alpha == 0 && group && group->alpha <= 0.1f) {
            group->alpha = 0;
            break;
        }
        co_await engine::NextFrame();
        time += engine::Time::deltaTime();
    }
    zoom_ = {};
}

}  // namespace game

using game::CamZoomControl;

KERBSIDE_COMPONENT(CamZoomControl, "CamZoomControl") {
    type.Field("MainCanvasGroup", &CamZoomControl::MainCanvasGroup)
        .Field("ZoomCam", &CamZoomControl::ZoomCam)
        .Field("NormalCam_FOV", &CamZoomControl::NormalCam_FOV)
        .Field("ZoomedCam_FOV", &CamZoomControl::ZoomedCam_FOV)
        .Field("Zoom_time", &CamZoomControl::Zoom_time)
        .Op("OnBeginDrag", static_cast<void (CamZoomControl::*)()>(&CamZoomControl::OnBeginDrag))
        .Op("OnEndDrag", static_cast<void (CamZoomControl::*)()>(&CamZoomControl::OnEndDrag));
}
