#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

std::shared_ptr<engine::Font> GameFont() {
    const auto file = std::filesystem::path(KERBSIDE_TEST_DATA_DIR).parent_path().parent_path() /
                      "assets" / "fonts" / "DejaVuSans.ttf";
    std::string error;
    auto font = engine::Font::Load(file.string(), "DejaVuSans", &error);
    EXPECT_TRUE(font) << error;
    return font;
}

// Atlases hold coverage alone: one byte a pixel, ink where a glyph is drawn
// and nothing between glyphs.
TEST(FontTest, AtlasesHoldCoverageAlone) {
    auto font = GameFont();
    if (!font) return;
    for (int px : {14, 48, 112}) {
        const engine::Font::Atlas& a = font->AtlasFor(px);
        const engine::Texture& t = *a.texture;
        EXPECT_EQ(t.format(), engine::Texture::Format::Alpha) << px;
        ASSERT_EQ(t.pixels().size(), static_cast<size_t>(t.width()) * t.height()) << px;
        const auto inked =
            std::count_if(t.pixels().begin(), t.pixels().end(), [](uint8_t v) { return v > 200; });
        const auto empty = std::count(t.pixels().begin(), t.pixels().end(), uint8_t{0});
        EXPECT_GT(inked, 0) << px;
        EXPECT_GT(empty, inked) << px;
    }
}

// A glyph's box in the atlas covers its ink: the middle of the bar of "l" is
// solid (rows are stored bottom first, as v says).
TEST(FontTest, GlyphBoxFindsItsInk) {
    auto font = GameFont();
    if (!font) return;
    const engine::Font::Atlas& a = font->AtlasFor(48);
    const engine::Font::Glyph* l = a.Find('l');
    ASSERT_NE(l, nullptr);
    const engine::Texture& t = *a.texture;
    const int x = static_cast<int>((l->u0 + l->u1) / 2 * static_cast<float>(t.width()));
    const int y = static_cast<int>((l->v0 + l->v1) / 2 * static_cast<float>(t.height()));
    EXPECT_GT(t.pixels()[static_cast<size_t>(y) * static_cast<size_t>(t.width()) +
                         static_cast<size_t>(x)],
              200);
}

}  // namespace
