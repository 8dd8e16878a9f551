/*
 * Makes and holds images as bytes in main memory. Pixels come from formulas in Builtin or from an
 * image file in Load, and HalfSize shrinks a pixel buffer to half its size per side. The field
 * codecs at the end let data refer to a texture by name, resolved through RenderAssets, whose
 * FindTexture calls back into Builtin and then Load.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/render/RenderAssets.h"

namespace engine {

namespace {
// Atomic, so textures created on different threads still get different ids; counting starts at 1.
std::atomic<uint64_t> g_nextTextureId{1};

uint8_t U8(float v) {
    // Clamping keeps the cast in range and the added 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5
    // = 128.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Coverage of a rounded rectangle at pixel centre (x, y), one pixel of soft edge.
float RoundedCoverage(float x, float y, float size, float radius) {
    // (cx, cy) is the nearest point of the rectangle left after shrinking by the radius, so the
    // distance to it bends only at the corners. With size 64 and radius 16, (0.5, 32.5) is 15.5
    // away and gets 1, while the corner (0.5, 0.5) is about 21.9 away and gets 0. The radius may
    // be at most half the size, or the clamp limits would cross.
    float cx = std::clamp(x, radius, size - radius), cy = std::clamp(y, radius, size - radius);
    float d = std::hypot(x - cx, y - cy);
    return std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
}

// A cheap repeatable hash for noise textures.
float Hash(int x, int y) {
    // Unsigned arithmetic wraps by definition, so the result is the same on every platform. The
    // low 16 bits are scaled to 0 to 1, both ends included.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xffff) / 65535.0f;
}
}  // namespace

// Sides below 1 become 1, and every byte starts at 255, which is opaque white. The buffer is sized
// from width_ and height_, so those must stay declared before pixels_.
Texture::Texture(std::string name, int width, int height, Format format)
    : name_(std::move(name)),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) *
                  static_cast<size_t>(bytesPerPixel()),
              255),
      id_(g_nextTextureId++) {}

void Texture::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Pixels outside the image are ignored, so drawing code may run over the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    if (format_ == Format::Alpha) {
        // This format stores one byte per pixel; the colour arguments are dropped.
        pixels_[i] = a;
        return;
    }
    i *= 4;
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
}

std::vector<uint8_t> Texture::HalfSize(const std::vector<uint8_t>& pixels, int width, int height,
                                       int bpp) {
    // Halves are rounded down but never below 1: a 5 by 1 image becomes 2 by 1, made from columns
    // 0 to 3.
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    const auto at = [&](int x, int y, int c) {
        // An odd last row or column (or a side of 1) repeats its neighbour.
        x = std::min(x, width - 1);
        y = std::min(y, height - 1);
        return static_cast<unsigned>(
            pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                       static_cast<size_t>(bpp) +
                   static_cast<size_t>(c)]);
    };
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) *
                             static_cast<size_t>(bpp));
    size_t i = 0;
    // Each output byte is the mean of a 2 by 2 block, with 2 added before dividing to round to
    // nearest: 255, 255, 255 and 0 give 767 / 4 = 191. Channels are averaged separately, so alpha
    // does not weight the colour.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < bpp; ++c)
                out[i++] = static_cast<uint8_t>((at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                                 at(2 * x, 2 * y + 1, c) +
                                                 at(2 * x + 1, 2 * y + 1, c) + 2) /
                                                4);
    return out;
}

std::shared_ptr<Texture> Texture::Builtin(const std::string& name) {
    // Stays null for an unknown name, which tells FindTexture to look for a file.
    std::shared_ptr<Texture> t;
    if (name == "white") {
        t = std::make_shared<Texture>(name, 4, 4);
        t->mipmaps = false;
    } else if (name == "checker") {
        t = std::make_shared<Texture>(name, 64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Squares are 32 pixels wide: (0, 0) gives 226 and (32, 0) gives 255, so the
                // pattern repeats every 64 pixels.
                uint8_t v = ((x / 32) + (y / 32)) % 2 ? 255 : 226;
                t->SetPixel(x, y, v, v, v, 255);
            }
    } else if (name == "noise") {
        t = std::make_shared<Texture>(name, 128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // Stays between 219 and 255, so the noise darkens a material's colour only
                // slightly.
                uint8_t v = U8(0.86f + 0.14f * Hash(x, y));
                t->SetPixel(x, y, v, v, v, 255);
            }
    } else if (name == "windows") {
        // One 3 m bay: wall, then a window with a light frame; white so the
        // material colour tints the wall and the glass stays bluish.
        t = std::make_shared<Texture>(name, 96, 96);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                // At 96 pixels for 3 m, the window is 56 by 50 pixels, about 1.75 by 1.56 m. The
                // frame is 3 pixels wide at the edges, with a 4-pixel bar down the middle.
                bool window = x >= 20 && x < 76 && y >= 28 && y < 78;
                bool frame =
                    window && (x < 23 || x >= 73 || y < 31 || y >= 75 || (x >= 46 && x < 50));
                if (frame)
                    t->SetPixel(x, y, 235, 235, 230, 255);
                else if (window)
                    t->SetPixel(x, y, U8(0.45f + 0.1f * static_cast<float>(y) / 96.0f),
                                U8(0.58f + 0.1f * static_cast<float>(y) / 96.0f), 200, 255);
                else
                    t->SetPixel(x, y, 255, 255, 255, 255);
            }
    } else if (name == "ui/white") {
        t = std::make_shared<Texture>(name, 4, 4);
        t->mipmaps = false;
        t->wrap = Wrap::Clamp;
    } else if (name == "ui/rounded" || name == "ui/circle") {
        const int n = 64;
        // A radius of half the side shrinks the inner rectangle to the centre point, so the same
        // formula draws a circle.
        float radius = name == "ui/circle" ? 32.0f : 16.0f;
        t = std::make_shared<Texture>(name, n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                t->SetPixel(x, y, 255, 255, 255,
                            U8(RoundedCoverage(static_cast<float>(x) + 0.5f,
                                               static_cast<float>(y) + 0.5f, n, radius)));
        t->wrap = Wrap::Clamp;
        t->mipmaps = false;
    } else if (name == "ui/shine") {
        // A soft diagonal band, brightest in the middle.
        const int n = 64;
        t = std::make_shared<Texture>(name, n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distance from the diagonal, reaching 1 where x and y differ by 32. On the
                // diagonal alpha is 0.8, or 204; at a difference of 16 it is 0.25 * 0.8 = 0.2, or
                // 51.
                float d = std::fabs(static_cast<float>(x - y) * 0.5f) / (n * 0.25f);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                t->SetPixel(x, y, 255, 255, 255, U8(a * a * 0.8f));
            }
        t->wrap = Wrap::Clamp;
        t->mipmaps = false;
    } else if (name == "ui/gradient") {
        t = std::make_shared<Texture>(name, 4, 64);
        // Dividing by 63, the last row, makes alpha run from exactly 0 to exactly 255.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 4; ++x)
                t->SetPixel(x, y, 255, 255, 255, U8(static_cast<float>(y) / 63.0f));
        t->wrap = Wrap::Clamp;
        t->mipmaps = false;
    } else if (name == "particle/soft" || name == "particle/flake") {
        const int n = 32;
        float sharp = name == "particle/flake" ? 3.0f : 1.5f;
        t = std::make_shared<Texture>(name, n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Maps pixel centres to -1 to 1, so the spot is symmetric and alpha reaches 0 at
                // the circle touching the sides. A larger sharp gives a fuller spot: where a is
                // 0.5, the flake gets 101 and the soft one 80.
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1;
                float dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                t->SetPixel(x, y, 255, 255, 255, U8(std::pow(a, 1.0f / sharp) * a));
            }
        t->wrap = Wrap::Clamp;
    } else if (name == "particle/streak") {
        t = std::make_shared<Texture>(name, 8, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 8; ++x) {
                // Alpha falls off in a straight line across the width but as a curve along the
                // length, which keeps the streak's middle solid and fades its ends.
                float dx = std::fabs((static_cast<float>(x) + 0.5f) / 8 * 2 - 1);
                float dy = std::fabs((static_cast<float>(y) + 0.5f) / 32 * 2 - 1);
                t->SetPixel(x, y, 255, 255, 255, U8((1 - dx) * (1 - dy * dy)));
            }
        t->wrap = Wrap::Clamp;
    }
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, const std::string& name,
                                       std::string* error) {
    int w = 0, h = 0, n = 0;
    // Puts the bottom row of the image first in memory. This is a global setting of stb_image, so
    // it also holds for later loads elsewhere.
    stbi_set_flip_vertically_on_load(1);
    // The 4 asks for RGBA whatever the file holds, so the copy below can count on four bytes per
    // pixel; n receives the file's own channel count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = "cannot read image " + path + ": " + stbi_failure_reason();
        return nullptr;
    }
    auto t = std::make_shared<Texture>(name, w, h);
    // The decoded buffer belongs to stb_image, so its pixels are copied before it is freed.
    std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4,
              t->pixels().begin());
    stbi_image_free(data);
    return t;
}

TextureRef FieldCodec<TextureRef>::Read(const nlohmann::json& j, LoadContext&) {
    // Null means no texture and matches what Write stores for an empty reference.
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw FieldError("expected a texture name");
    return RenderAssets::Current().FindTexture(j.get<std::string>());
}

nlohmann::json FieldCodec<TextureRef>::Write(const TextureRef& t, SaveContext&) {
    if (!t) return nullptr;
    // Only the name is saved, never the pixels; reading it back finds the texture through the same
    // lookup.
    return t->name();
}

}  // namespace engine
