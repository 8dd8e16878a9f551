#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::Texture;

TEST(TextureTest, StoresFourBytesOrOneAPixel) {
    struct Case {
        Texture::Format format;
        size_t bytes;  // for 3 x 2 pixels
    };
    for (const Case& c : {Case{Texture::Format::Rgba, 24}, Case{Texture::Format::Alpha, 6}}) {
        Texture t("t", 3, 2, c.format);
        EXPECT_EQ(t.pixels().size(), c.bytes);
        EXPECT_EQ(static_cast<size_t>(t.bytesPerPixel()) * 6, c.bytes);
        // Opaque white until drawn on.
        for (uint8_t v : t.pixels()) EXPECT_EQ(v, 255);
    }
}

TEST(TextureTest, AlphaKeepsOnlyCoverage) {
    Texture t("a", 3, 2, Texture::Format::Alpha);
    t.SetPixel(1, 1, 10, 20, 30, 40);
    t.SetPixel(3, 0, 0, 0, 0, 0);   // off the right edge: ignored
    t.SetPixel(0, -1, 0, 0, 0, 0);  // below the bottom: ignored
    EXPECT_EQ(t.pixels(), (std::vector<uint8_t>{255, 255, 255, 255, 40, 255}));
}

TEST(TextureTest, RgbaKeepsEveryChannel) {
    Texture t("c", 2, 2);
    EXPECT_EQ(t.format(), Texture::Format::Rgba);
    t.SetPixel(1, 1, 10, 20, 30, 40);
    const std::vector<uint8_t> want{10, 20, 30, 40};
    EXPECT_EQ(std::vector<uint8_t>(t.pixels().begin() + 12, t.pixels().end()), want);
    EXPECT_EQ(std::vector<uint8_t>(t.pixels().begin(), t.pixels().begin() + 4),
              (std::vector<uint8_t>{255, 255, 255, 255}));
}

// Each mipmap level halves the size (rounded down, never below 1) and takes
// the rounded mean of the 2 x 2 pixels under it; an odd edge repeats itself.
TEST(TextureTest, HalfSizeAveragesEachTwoByTwo) {
    struct Case {
        int width, height, bpp;
        std::vector<uint8_t> pixels, want;
    };
    const Case cases[] = {
        {2, 2, 1, {0, 100, 200, 255}, {139}},
        {4, 2, 1, {0, 0, 10, 30, 0, 0, 20, 40}, {0, 25}},
        {3, 1, 1, {10, 20, 90}, {15}},
        {1, 3, 1, {10, 20, 90}, {15}},
        {1, 1, 1, {77}, {77}},
        {2, 1, 4, {0, 10, 20, 255, 100, 110, 121, 255}, {50, 60, 71, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bpp);
        EXPECT_EQ(Texture::HalfSize(c.pixels, c.width, c.height, c.bpp), c.want);
    }
}

// Halving again and again reaches one pixel: the mean colour of a flat image
// stays what it was.
TEST(TextureTest, HalvingDownToOnePixelKeepsAFlatColour) {
    Texture t("flat", 96, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 96; ++x) t.SetPixel(x, y, 12, 200, 90, 255);
    std::vector<uint8_t> level = t.pixels();
    int w = 96, h = 40, levels = 0;
    while (w > 1 || h > 1) {
        level = Texture::HalfSize(level, w, h, 4);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        ++levels;
        ASSERT_EQ(level.size(), static_cast<size_t>(w * h * 4));
    }
    EXPECT_EQ(levels, 6);
    EXPECT_EQ(level, (std::vector<uint8_t>{12, 200, 90, 255}));
}

}  // namespace
