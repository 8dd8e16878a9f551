/*
 * Sends drag calls to a zoom pad and checks how the camera's field of view and the pad's opacity
 * change together. The fixture puts the canvas group and the control on one object and the camera
 * on another, with a zoom from 60 to 20 over 0.5 s. Beginning a drag zooms in and fades the pad
 * out; ending it goes back from the values reached.
 */
#include "game/presentation/cameras/CamZoomControl.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "support/GameFixture.h"

namespace {

class CamZoomControlTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto* go = engine::GameObject::Create("ZoomPad");
        group = go->AddComponent<engine::CanvasGroup>();
        cam = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
        cam->fieldOfView = 60;
        zoom = go->AddComponent<game::CamZoomControl>();
        zoom->MainCanvasGroup = group;
        zoom->ZoomCam = cam;
        zoom->NormalCam_FOV = 60;
        zoom->ZoomedCam_FOV = 20;
        zoom->Zoom_time = 0.5f;
        // One frame passes with every field wired, before a test touches the pad.
        Frames(1);
    }
    engine::CanvasGroup* group = nullptr;
    engine::Camera* cam = nullptr;
    game::CamZoomControl* zoom = nullptr;
};

TEST_F(CamZoomControlTest, InterruptedZoomInZoomsOutFromWhereItWas) {
    engine::PointerEventData e;
    zoom->OnBeginDrag(e);
    zoom->OnDrag(e);
    EXPECT_TRUE(zoom->isPressing);
    // 0.2 s is less than half of the 0.5 s zoom, so the field of view must lie strictly between 60
    // and 20.
    eng().RunFor(0.2f, 0.05f);
    float fovThen = cam->fieldOfView;
    float alphaThen = group->alpha;
    EXPECT_LT(fovThen, 60);
    EXPECT_GT(fovThen, 20);
    EXPECT_LT(alphaThen, 1);

    zoom->OnEndDrag(e);
    EXPECT_FALSE(zoom->isPressing);
    // The zoom out starts from the values reached, not from the zoomed-in end.
    EXPECT_FLOAT_EQ(cam->fieldOfView, fovThen);
    EXPECT_FLOAT_EQ(group->alpha, alphaThen);
    // 0.6 s outlasts Zoom_time, so the way back must be over.
    eng().RunFor(0.6f, 0.05f);
    EXPECT_FALSE(zoom->Zooming());
    EXPECT_GT(cam->fieldOfView, 55);  // the last frame before the time ran out
    EXPECT_GT(group->alpha, 0.85f);
}

TEST_F(CamZoomControlTest, FadingOutEndsAtOnceWhenNearlyTransparent) {
    group->alpha = 0.12f;
    zoom->OnBeginDrag();
    // From 0.12 the fade gets to exactly 0 and ends within 0.1 s, a fifth of Zoom_time.
    eng().RunFor(0.1f, 0.05f);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(zoom->Zooming());
    EXPECT_FALSE(zoom->isPressing);  // the event-less form leaves it alone
}

}  // namespace
