#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldCodec.h"

namespace engine {

// An RGBA image in memory (8 bits a channel, rows bottom to top as OpenGL
// reads them). The window build uploads it when first drawn and again after
// MarkChanged; headless runs never touch a graphics device.
class Texture {
public:
    enum class Wrap { Repeat, Clamp };
    enum class Filter { Linear, Point };

    Texture(std::string name, int width, int height);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    Wrap wrap = Wrap::Repeat;
    Filter filter = Filter::Linear;
    bool mipmaps = true;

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
