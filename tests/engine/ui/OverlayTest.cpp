/*
 * Checks overlay drawing by reading back what was recorded. A small component issues one
 * full-screen draw from its GUI callback, so a frame's command list depends on which painters are
 * active. The tests read that list as recorded, sorted for drawing, or turned into vertices by the
 * frame builder. Two of them leave the component out and call the overlay directly, without
 * running a frame.
 */
#include "engine/ui/Overlay.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/FrameBuilder.h"
#include "support/UiFixture.h"

namespace {

// Draws what the test asks for in every GUI pass, like a fader does.
class OverlayPainter : public engine::Component {
public:
    float alpha = 0.5f;
    int depth = 0;
    engine::Color color = engine::Color::Black();

protected:
    // Reads the fields at call time, so a test may change them up to the moment it runs the frame.
    void OnGUI() override { engine::Overlay::DrawFullScreen(color, alpha, depth); }
};

}  // namespace

KERBSIDE_COMPONENT(OverlayPainter, "OverlayPainterForTest") {}

namespace {

class OverlayTest : public uitest::UiFixture {};

TEST_F(OverlayTest, GuiPassesRecordCommandsForTheirOwnFrameOnly) {
    eng();
    engine::GameObject* go = engine::GameObject::Create("Fader", nullptr);
    auto* p = go->AddComponent<OverlayPainter>();
    p->alpha = 0.25f;
    Frame();
    auto cmds = engine::Overlay::Commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_FLOAT_EQ(cmds[0].color.a, 0.25f);
    // The test window is 1280 x 720, and a full-screen command must cover all of it.
    EXPECT_FLOAT_EQ(cmds[0].rect.width, 1280.0f);
    EXPECT_FLOAT_EQ(cmds[0].rect.height, 720.0f);
    Frame();
    EXPECT_EQ(engine::Overlay::Commands().size(), 1u) << "last frame's command must not pile up";
    // An inactive object gets no GUI pass. The frame must then leave an empty list rather than
    // keep the last one.
    go->SetActive(false);
    Frame();
    EXPECT_TRUE(engine::Overlay::Commands().empty());
}

TEST_F(OverlayTest, LowerDepthDrawsOnTopAndEqualDepthsKeepCallOrder) {
    eng();
    engine::GameObject* a = engine::GameObject::Create("A");
    engine::GameObject* b = engine::GameObject::Create("B");
    engine::GameObject* c = engine::GameObject::Create("C");
    auto* fader = a->AddComponent<OverlayPainter>();
    // Its object is made first and its draw is recorded first, so only the sort by depth can move
    // it to the end.
    fader->depth = -1000;
    fader->color = engine::Color::Black();
    auto* hud = b->AddComponent<OverlayPainter>();
    hud->color = {1, 0, 0, 1};
    auto* hud2 = c->AddComponent<OverlayPainter>();
    hud2->color = {0, 1, 0, 1};
    Frame();
    // Sorted back to front, higher depth first. The sort has to be stable: both other commands
    // have depth 0 and can be told apart only by colour.
    auto order = engine::Overlay::DrawOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_FLOAT_EQ(order[0].color.r, 1.0f);  // depth 0, first called
    EXPECT_FLOAT_EQ(order[1].color.g, 1.0f);  // depth 0, second
    EXPECT_EQ(order[2].depth, -1000);         // the fader last, on top of both
}

TEST_F(OverlayTest, GuiRectanglesCountFromTheTopOfTheWindow) {
    eng();
    // Outside a GUI pass the commands belong to the current frame all the same.
    engine::Overlay::DrawTexture({10, 20, 100, 50}, nullptr, engine::Color::White(), 0);
    engine::UiDrawList list;
    engine::FrameBuilder::BuildOverlay(list, 1280, 720);
    ASSERT_EQ(list.vertices.size(), 4u);
    // Lower-left corner of the quad in screen pixels: y = 720 - 20 - 50.
    EXPECT_FLOAT_EQ(list.vertices[0].x, 10.0f);
    EXPECT_FLOAT_EQ(list.vertices[0].y, 650.0f);
    // Top edge of the quad: 720 - 20 = 700. The draw list counts y upwards, while GUI rectangles
    // count down from the top.
    EXPECT_FLOAT_EQ(list.vertices[2].y, 700.0f);
}

TEST_F(OverlayTest, FullScreenAlphaIsClamped) {
    eng();
    engine::Overlay::DrawFullScreen(engine::Color::Black(), 3.0f);
    engine::Overlay::DrawFullScreen(engine::Color::Black(), -1.0f);
    auto cmds = engine::Overlay::Commands();
    // A fully transparent command is still recorded; only its alpha is brought into 0..1.
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_FLOAT_EQ(cmds[0].color.a, 1.0f);
    EXPECT_FLOAT_EQ(cmds[1].color.a, 0.0f);
}

}  // namespace
