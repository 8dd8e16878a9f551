/*
 * Draws one image into a fresh list and checks the area, bounds and colours of the geometry that
 * comes out. Draw calls the frame builder directly, so a changed property shows in the next list
 * without a frame being run. The numbers all come from one 200 x 200 square with an area of 40000.
 * Bounds and area are checked together, since either alone could fit a wrong shape.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/CanvasGroup.h"
#include "support/UiFixture.h"

namespace {

using engine::FillMethod;
using engine::Image;
using engine::ImageType;
using engine::UiDrawList;

class UIImageTest : public uitest::UiFixture {
protected:
    // A 200 x 200 image centred on the screen: x 540..740, y 260..460.
    Image* Square() {
        engine::GameObject* canvas = MakeCanvas("Canvas");
        return MakeBox("Square", canvas, {0, 0}, {200, 200})->GetComponent<Image>();
    }
    UiDrawList Draw() {
        // A new list for each call, so nothing drawn earlier adds to the counts or the area.
        UiDrawList list;
        engine::FrameBuilder::BuildInterface(list);
        return list;
    }
    static float MinX(const UiDrawList& l) {
        // Starts far beyond any screen position. With no vertices it is returned as it is, so an
        // empty list fails the comparison instead of passing by chance.
        float v = 1e9f;
        for (const auto& p : l.vertices) v = std::min(v, p.x);
        return v;
    }
    static float MaxX(const UiDrawList& l) {
        float v = -1e9f;
        for (const auto& p : l.vertices) v = std::max(v, p.x);
        return v;
    }
    static float MinY(const UiDrawList& l) {
        float v = 1e9f;
        for (const auto& p : l.vertices) v = std::min(v, p.y);
        return v;
    }
};

TEST_F(UIImageTest, HorizontalAndVerticalFillsCoverTheirShareFromTheOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        // The top edge is not listed because the area fixes it: 0.3 from the bottom is 12000 over
        // a width of 200, so 60 high, from 260 to 320.
        float minX, maxX, minY;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, 540, 640, 260},   // from the left
        {FillMethod::Horizontal, 1, 0.25f, 690, 740, 260},  // from the right
        {FillMethod::Vertical, 0, 0.3f, 540, 740, 260},     // from the bottom
        {FillMethod::Vertical, 1, 0.5f, 540, 740, 360},     // from the top
        {FillMethod::Horizontal, 0, 1.7f, 540, 740, 260},   // clamped to whole
    };
    Image* img = Square();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " origin " +
                     std::to_string(c.origin) + " amount " + std::to_string(c.amount));
        // One image serves all cases, so each case sets every fill property and nothing carries
        // over from the one before.
        img->type = ImageType::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        UiDrawList l = Draw();
        ASSERT_EQ(l.batches.size(), 1u);
        // The share is capped at 1 here as well, so an amount of 1.7 expects the whole 40000.
        EXPECT_NEAR(l.Area(0), 200 * 200 * std::min(1.0f, c.amount), 0.5f);
        EXPECT_NEAR(MinX(l), c.minX, 0.01f);
        EXPECT_NEAR(MaxX(l), c.maxX, 0.01f);
        EXPECT_NEAR(MinY(l), c.minY, 0.01f);
    }
}

TEST_F(UIImageTest, RadialFillSweepsRoundTheCentre) {
    Image* img = Square();
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    // On a square the corners sit at eighths, so these shares are exact.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 0.875f}) {
        // The square looks the same from each side, so the area may depend on neither the origin
        // nor the direction.
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false}) {
                SCOPED_TRACE(std::to_string(amount) + " origin " + std::to_string(origin));
                img->fillAmount = amount;
                img->fillOrigin = origin;
                img->fillClockwise = clockwise;
                UiDrawList l = Draw();
                ASSERT_EQ(l.batches.size(), 1u);
                // An eighth is the triangle between the centre, the middle of a side and a corner:
                // 100 x 100 / 2 = 5000, which is 40000 x 0.125.
                EXPECT_NEAR(l.Area(0), 40000 * amount, 1.0f);
            }
    }
    // A quarter clockwise from the top covers the upper right quarter only.
    img->fillAmount = 0.25f;
    // Origin 2 is the top. The lowest x and y are then those of the centre, 640 and 360; with the
    // area of a quarter checked above, only the upper right is left.
    img->fillOrigin = 2;
    img->fillClockwise = true;
    UiDrawList l = Draw();
    EXPECT_NEAR(MinX(l), 640, 0.01f);
    EXPECT_NEAR(MinY(l), 360, 0.01f);
}

TEST_F(UIImageTest, EmptyFillDrawsNothingAndSimpleImagesIgnoreTheAmount) {
    Image* img = Square();
    img->type = ImageType::Filled;
    img->fillAmount = 0;
    // No triangles at all, rather than some of zero size.
    EXPECT_TRUE(Draw().indices.empty());
    // The amount is still 0 from above, so a full square shows that it is ignored.
    img->type = ImageType::Simple;
    UiDrawList l = Draw();
    EXPECT_NEAR(l.Area(0), 40000, 0.5f);
}

TEST_F(UIImageTest, SlicedImagesKeepTheirBordersAtAnySize) {
    Image* img = Square();
    img->sprite = engine::RenderAssets::Current().FindSprite("ui/rounded");
    img->type = ImageType::Sliced;
    UiDrawList l = Draw();
    // Nine quads that together cover the element.
    EXPECT_EQ(l.indices.size(), 9u * 6u);
    // The full area shows that the nine parts leave no gap.
    EXPECT_NEAR(l.Area(0), 40000, 0.5f);
    // The lower-left corner quad is the border size (20 units) in both directions.
    EXPECT_NEAR(l.vertices[2].x - l.vertices[0].x, 20, 0.01f);
    // Vertices 0 and 2 are opposite corners of the first quad, so this relies on the lower-left
    // corner being written first.
    EXPECT_NEAR(l.vertices[2].y - l.vertices[0].y, 20, 0.01f);
}

TEST_F(UIImageTest, ColourAndCanvasGroupAlphaReachTheVertices) {
    Image* img = Square();
    // Each channel has its own value, so a mix-up of two channels would show.
    img->color = {1, 0.5f, 0.25f, 0.8f};
    UiDrawList l = Draw();
    ASSERT_FALSE(l.vertices.empty());
    EXPECT_FLOAT_EQ(l.vertices[0].color.g, 0.5f);
    EXPECT_FLOAT_EQ(l.vertices[0].color.a, 0.8f);
    // The group goes on the canvas, the image's parent, so its alpha has to come down the
    // hierarchy: 0.8 x 0.5 = 0.4.
    img->gameObject()->transform().parent()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    l = Draw();
    EXPECT_FLOAT_EQ(l.vertices[0].color.a, 0.4f);
}

}  // namespace
