/*
 * Checks text layout and drawing: line breaks, alignment, the size glyphs are baked at, UTF-8
 * decoding and which font names data may give. Layout tests put one label in the middle of a
 * canvas, then ask it for its lines or build the interface draw list and measure the vertices.
 * These need real glyph metrics, so the fixture skips its tests when there is no default font. The
 * test of font names needs none and runs without the fixture.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/FieldError.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Font.h"
#include "support/UiFixture.h"

namespace {

using engine::TextAnchor;

class UITextTest : public uitest::UiFixture {
protected:
    // Makes a new canvas on every call, and the draw list covers the whole interface. A test that
    // counts quads should therefore make just one label.
    engine::Text* Label(const std::string& s, engine::Vector2 size = {400, 200}) {
        engine::GameObject* canvas = MakeCanvas("Canvas");
        engine::GameObject* go =
            MakeRect("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        auto* t = go->AddComponent<engine::Text>();
        t->text = s;
        t->fontSize = 24;
        return t;
    }
    engine::UiDrawList Draw() {
        engine::UiDrawList l;
        engine::FrameBuilder::BuildInterface(l);
        return l;
    }
    void SetUp() override {
        UiFixture::SetUp();
        eng();
        // Skipping in SetUp keeps the test body from running, so the tests can use DefaultFont()
        // without a null check.
        if (!engine::RenderAssets::Current().DefaultFont())
            GTEST_SKIP() << "no DejaVuSans font on this machine";
    }
};

TEST_F(UITextTest, LinesBreakAtNewlinesAndBetweenWordsThatDoNotFit) {
    engine::Text* t = Label("Pick them up\nDrop them off at the next stop");
    // The width is measured with the font itself, so the break falls in the same place whatever
    // its metrics are; the extra 1 below absorbs rounding. "Pick them up" ends at the newline, not
    // for lack of room.
    float w = engine::RenderAssets::Current().DefaultFont()->MeasureWidth("Drop them off at", 24);
    auto lines = t->BreakLines(w + 1, 24);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Pick them up", "Drop them off at", "the next stop"}));
    t->wrap = false;
    // With wrapping off the width of 10 is ignored and only the newline splits the text.
    EXPECT_EQ(t->BreakLines(10, 24).size(), 2u);
    // A word longer than the width stays whole on its own line.
    t->wrap = true;
    t->text = "Kerbside";
    EXPECT_EQ(t->BreakLines(5, 24), (std::vector<std::string>{"Kerbside"}));
}

TEST_F(UITextTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    engine::Text* t = Label("00:59");
    struct Case {
        TextAnchor anchor;
        float minX, maxX;  // where the glyphs must lie (screen x)
        bool top;          // glyphs in the upper half of the rectangle
    };
    // The rectangle spans x 440..840, y 260..460.
    const Case cases[] = {{TextAnchor::UpperLeft, 440, 540, true},
                          {TextAnchor::MiddleCenter, 590, 690, false},
                          {TextAnchor::LowerRight, 740, 840, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        t->alignment = c.anchor;
        engine::UiDrawList l = Draw();
        // Five characters, each a quad of two triangles: 5 x 6 = 30 indices.
        ASSERT_EQ(l.indices.size(), 5u * 6u) << "one quad per glyph";
        // The bounds start far outside the screen, so the first vertex replaces all three.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f;
        for (const auto& v : l.vertices) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
        }
        // Two pixels of slack for glyph edges that reach slightly past the layout box.
        EXPECT_GE(x0, c.minX - 2);
        EXPECT_LE(x1, c.maxX + 2);
        // 360 is the middle of 260..460. The lowest vertex lies above it just for the upper row; a
        // centred line straddles the middle.
        EXPECT_EQ(y0 > 360, c.top);
    }
}

TEST_F(UITextTest, GlyphsAreBakedAtTheSizeOnScreen) {
    engine::Text* t = Label("Hi");
    // The window changes after the label is made, so the size must be worked out when drawing: 24
    // x 2 = 48, which the texture name carries as "@48".
    engine::Screen::SetSize(2560, 1440);  // canvas scale 2
    engine::UiDrawList l = Draw();
    ASSERT_FALSE(l.batches.empty());
    EXPECT_NE(l.batches[0].texture->name().find("@48"), std::string::npos)
        << l.batches[0].texture->name();
    EXPECT_GT(t->preferredWidth(), 0.0f);
}

TEST_F(UITextTest, BrokenUtf8ReadsAsQuestionMarks) {
    // Two literals, because a hex escape swallows all hex digits that follow it: "\xffb" would be
    // read as one escape.
    std::string s =
        "a\xff"
        "b\xe2\x82";
    size_t pos = 0;
    std::vector<uint32_t> cps;
    while (pos < s.size()) cps.push_back(engine::Font::NextCodepoint(s, pos));
    // 0xff cannot start a sequence and gives one mark. 0xe2 0x82 begins a three-byte sequence that
    // is cut short, and the two bytes together give one mark, so five bytes become four code
    // points.
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', '?', 'b', '?'}));
    std::string euro = "\xe2\x82\xac";
    pos = 0;
    EXPECT_EQ(engine::Font::NextCodepoint(euro, pos), 0x20acu);
    // The position is advanced past all three bytes, which is what lets the loop above step
    // through a string.
    EXPECT_EQ(pos, 3u);
}

// The font is named in data like any asset: a name that climbs out of the
// fonts folder fails the load, naming the place.
TEST(UITextFontTest, AFontNameThatIsNoAssetNameFailsTheLoad) {
    engine::Text t;
    t.SetFontName("DejaVuSans-Bold");
    EXPECT_EQ(t.font, "DejaVuSans-Bold");
    for (const char* bad : {"../../../../outside", "/usr/share/fonts/x", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(t.SetFontName(bad), engine::FieldError);
        // The name is checked before it is stored, so after the throw the last good one still
        // stands.
        EXPECT_EQ(t.font, "DejaVuSans-Bold");
    }
}

TEST_F(UITextTest, AnUnsafeFontInASceneNamesFileObjectAndField) {
    WriteScene("Sneaky", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Title", "components": [{"type": "RectTransform"},
        {"type": "Text", "fields": {"text": "Hi", "font": "../../../../outside"}}]}]}]})");
    std::string error;
    // The loader reports the bad field through its result and the message, not by an exception.
    // The object is given by its full path from the root, which tells apart objects of the same
    // name.
    EXPECT_FALSE(eng().scenes().LoadNow("Sneaky", &error));
    EXPECT_NE(error.find("Sneaky.json: object 'Canvas/Title': component 'Text', field 'font': "
                         "'../../../../outside' is not a font name"),
              std::string::npos)
        << error;
}

}  // namespace
