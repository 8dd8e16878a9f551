/*
 * Counts the indices the interface builder emits to tell when a ShineEffect draws its moving band
 * over a button. Frame() advances the effect, and Batches() then rebuilds the draw list and keeps
 * a copy in last for looking at the vertices.
 */
#include "packages/ui/ShineEffect.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/FrameBuilder.h"
#include "support/UiFixture.h"

namespace {

class UIShineEffectTest : public uitest::UiFixture {
protected:
    size_t Batches() {
        engine::UiDrawList l;
        engine::FrameBuilder::BuildInterface(l);
        last = l;
        return l.indices.size();
    }
    engine::UiDrawList last;
};

TEST_F(UIShineEffectTest, TheBandSweepsInsideTheImageNowAndThen) {
    engine::GameObject* canvas = MakeCanvas("Canvas");
    engine::GameObject* button = MakeBox("Button", canvas, {0, 0}, {300, 100});  // x 490..790
    auto* shine = button->AddComponent<packages::ShineEffect>();
    shine->interval = 1.0f;
    shine->duration = 0.5f;
    // The button's plain image is one quad, two triangles of three indices.
    size_t imageOnly = 6;
    bool sawBand = false, sawIdle = false;
    for (int f = 0; f < 60; ++f) {
        Frame();
        size_t n = Batches();
        if (n > imageOnly) {
            sawBand = true;
            // The first four vertices belong to that image; the band's come after them.
            for (size_t k = 4; k < last.vertices.size(); ++k) {
                EXPECT_GE(last.vertices[k].x, 490 - 0.01f);
                EXPECT_LE(last.vertices[k].x, 790 + 0.01f);
            }
        } else {
            sawIdle = true;
        }
    }
    EXPECT_TRUE(sawBand);
    EXPECT_TRUE(sawIdle) << "the band rests between sweeps";
    shine->SetEnabled(false);
    EXPECT_EQ(Batches(), imageOnly);
    EXPECT_FALSE(shine->raycastTarget) << "the shine must not catch the button's clicks";
}

}  // namespace
