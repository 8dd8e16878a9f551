#include "engine/render/Texture.h"

#include <gtest/gtest.h>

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

}  // namespace
