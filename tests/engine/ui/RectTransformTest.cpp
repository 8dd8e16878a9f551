/*
 * Checks how interface rectangles resolve to screen pixels through anchors, pivot, size delta,
 * canvas scale and the transform's own scale and rotation. Typically a test builds a canvas, hangs
 * rectangles under it and compares the result with numbers worked out by hand. Screen coordinates
 * start at the lower left, with y upwards. The canvas scale comes from the window size, so a test
 * that needs another window sets it before reading any rectangle.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "support/UiFixture.h"

namespace {

using engine::Rect;
using engine::Vector2;

class UIRectTransformTest : public uitest::UiFixture {};

// Allows a hundredth of a pixel, since the values pass through float scaling and rotation.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

struct ScreenCase {
    int width, height;
    float scale;  // what the canvas should scale by (Expand mode)
};

// A top-right corner badge must stay in the corner, at the scaled size, on
// every landscape window; Expand keeps the whole 1280 x 720 layout on screen.
TEST_F(UIRectTransformTest, CornerAnchorsFollowTheWindowAndScaleWithIt) {
    // Expand takes the smaller of width / 1280 and height / 720: 1024 x 768 gives min(0.8, 1.067)
    // = 0.8, and 2560 x 1080 gives min(2, 1.5) = 1.5.
    const ScreenCase cases[] = {{1280, 720, 1.0f},
                                {1920, 1080, 1.5f},
                                {1024, 768, 0.8f},
                                {2560, 1080, 1.5f},
                                {640, 360, 0.5f}};
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetSize(c.width, c.height);
        engine::GameObject* canvas = MakeCanvas("Canvas");
        engine::GameObject* badge =
            MakeRect("Badge", canvas, {1, 1}, {1, 1}, {-20, -20}, {200, 60});
        // With the pivot in the top-right corner too, the offset of -20, -20 runs from the
        // window's corner to the badge's own corner.
        badge->GetComponent<engine::RectTransform>()->pivot = {1, 1};
        EXPECT_FLOAT_EQ(canvas->GetComponent<engine::Canvas>()->scaleFactor(), c.scale);
        float s = c.scale, w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // In canvas units the left edge is 20 + 200 = 220 from the right, the bottom 20 + 60 = 80
        // from the top. At 1920 x 1080 that gives x = 1920 - 330 = 1590, y = 1080 - 120 = 960 and
        // a size of 300 x 90.
        ExpectRect(badge->GetComponent<engine::RectTransform>()->ScreenRect(),
                   {w - 220 * s, h - 80 * s, 200 * s, 60 * s});
        // Removed at once, so that no canvas is left over when the next round changes the window.
        canvas->world().DestroyNow(*canvas);
    }
}

TEST_F(UIRectTransformTest, StretchedAnchorsSpanTheParentLessTheSizeDelta) {
    engine::GameObject* canvas = MakeCanvas("Canvas");
    // Lower half of the screen with 20-unit margins left and right.
    engine::GameObject* band = MakeRect("Band", canvas, {0, 0}, {1, 0.5f}, {0, 0}, {-40, 0});
    // The anchors span 1280 x 360. The size delta takes 40 off the width, and the centred pivot
    // splits that into 20 on each side.
    ExpectRect(band->GetComponent<engine::RectTransform>()->ScreenRect(), {20, 0, 1240, 360});
    // A child pinned to its parent's left edge, centred vertically.
    engine::GameObject* tab = MakeRect("Tab", band, {0, 0.5f}, {0, 0.5f}, {50, 0}, {100, 40});
    // The band covers x 20..1260 and y 0..360, so the anchor point is (20, 180). The tab's centre
    // lies 50 to the right at (70, 180), which puts its lower-left corner at (20, 160).
    ExpectRect(tab->GetComponent<engine::RectTransform>()->ScreenRect(), {20, 160, 100, 40});
    // The canvas must be found through the band in between, not just on a direct parent.
    EXPECT_EQ(tab->GetComponent<engine::RectTransform>()->canvas(),
              canvas->GetComponent<engine::Canvas>());
}

TEST_F(UIRectTransformTest, ScaleAndRotationTurnAboutThePivot) {
    engine::GameObject* canvas = MakeCanvas("Canvas");
    engine::GameObject* box =
        MakeRect("Box", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* rt = box->GetComponent<engine::RectTransform>();
    box->transform().SetLocalScale({2, 2, 1});
    // The centre stays at (640, 360). Doubled to 400 x 200, the box starts at 640 - 200 = 440 and
    // 360 - 100 = 260.
    ExpectRect(rt->ScreenRect(), {440, 260, 400, 200});
    // Back to scale 1, so that the rotation is checked on its own.
    box->transform().SetLocalScale({1, 1, 1});
    box->transform().SetLocalEulerAngles({0, 0, 90});
    // Turned a quarter about the centre: 100 wide, 200 tall.
    ExpectRect(rt->ScreenRect(), {590, 260, 100, 200});
    // Both points would give the opposite answer if the test ignored the rotation: 90 above the
    // centre is outside the unturned half height of 50, and 80 to the right is inside the unturned
    // half width of 100.
    EXPECT_TRUE(rt->ContainsScreenPoint({640, 450}));
    EXPECT_FALSE(rt->ContainsScreenPoint({720, 360}));
}

TEST_F(UIRectTransformTest, ScaleModesAndMatchBlendWidthAndHeight) {
    engine::Screen::SetSize(1920, 720);  // 1.5 wide, 1.0 tall
    engine::GameObject* go = MakeCanvas("Canvas");
    auto* c = go->GetComponent<engine::Canvas>();
    c->scaleMode = engine::CanvasScaleMode::ScaleWithScreen;
    c->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1.5f);
    c->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1.0f);
    c->matchWidthOrHeight = 0.5f;
    // The blend is geometric: sqrt(1.5 * 1.0) is about 1.225, where a plain average would give
    // 1.25.
    EXPECT_NEAR(c->scaleFactor(), std::sqrt(1.5f), 1e-5f);
    c->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1.0f);
    c->scaleMode = engine::CanvasScaleMode::Expand;
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1.0f);
    // The size is the window divided by the scale, so at scale 1 the layout becomes wider than its
    // 1280 units.
    EXPECT_FLOAT_EQ(c->size().x, 1920.0f);
    EXPECT_FLOAT_EQ(c->size().y, 720.0f);
}

TEST_F(UIRectTransformTest, OutsideACanvasThereIsNoScreenRectangle) {
    eng();
    engine::GameObject* loose = MakeRect("Loose", nullptr, {0, 0}, {1, 1}, {0, 0}, {30, 20});
    auto* rt = loose->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rt->canvas(), nullptr);
    EXPECT_FALSE(rt->ContainsScreenPoint({0, 0}));
    // With no parent to span, the stretched anchors add nothing and the size delta alone gives the
    // size.
    EXPECT_FLOAT_EQ(rt->rect().width, 30.0f);
    EXPECT_FLOAT_EQ(rt->rect().height, 20.0f);
}

}  // namespace
