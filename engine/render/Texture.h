#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldCodec.h"

namespace engine {

// An image in memory, rows bottom to top as OpenGL reads them: RGBA, 8 bits a
// channel, or coverage alone (one byte a pixel, drawn as white with that
// alpha: a font atlas needs no colour, and a quarter of the memory here and in
// the driver). The window build uploads it when first drawn and again after
// MarkChanged; headless runs never touch a graphics device.
class Texture {
public:
    enum class Wrap { Repeat, Clamp };
    enum class Filter { Linear, Point };
    enum class Format { Rgba, Alpha };

    Texture(std::string name, int width, int height, Format format = Format::Rgba);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int bytesPerPixel() const { return format_ == Format::Alpha ? 1 : 4; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // An Alpha texture keeps only `a`.
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    Wrap wrap = Wrap::Repeat;
    Filter filter = Filter::Linear;
    bool mipmaps = true;

    // The next smaller mipmap level of an image of this layout: half the size
    // (rounded down, at least 1), each pixel the mean of the 2 x 2 it covers.
    // Made here rather than by the driver, which on a software renderer
    // compiles shaders for it on first use.
    static std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& pixels, int width, int height,
                                         int bytesPerPixel);

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    // The textures every build has without files: "white", "checker", "noise",
    // "windows" (a facade bay of 3 m), "ui/rounded", "ui/circle", "ui/shine",
    // "ui/gradient", "particle/soft", "particle/streak", "particle/flake".
    // Returns nullptr for other names.
    static std::shared_ptr<Texture> Builtin(const std::string& name);
    // Reads a PNG (or any format stb_image knows) as texture `name`; nullptr
    // and `error` set on failure.
    static std::shared_ptr<Texture> Load(const std::string& path, const std::string& name,
                                         std::string* error);

private:
    std::string name_;
    int width_, height_;
    Format format_;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
};

using TextureRef = std::shared_ptr<Texture>;

// Data form: the texture's name (a built-in one or textures/<name>.png).
template <>
struct FieldCodec<TextureRef> {
    static constexpr const char* Name = "texture";
    static TextureRef Read(const nlohmann::json& j, LoadContext&);
    static nlohmann::json Write(const TextureRef& t, SaveContext&);
};

}  // namespace engine
