#pragma once
#include <memory>
#include <string>

#include "engine/reflect/FieldCodec.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

// A picture for interface images: a texture, the part of it to show (0..1)
// and the border widths in texture pixels that stay unstretched when the
// image is drawn sliced (rounded panels and buttons).
struct Sprite {
    std::string name;
    TextureRef texture;
    Rect uv{0, 0, 1, 1};
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

    float pixelWidth() const {
        return texture ? uv.width * static_cast<float>(texture->width()) : 0;
    }
    float pixelHeight() const {
        return texture ? uv.height * static_cast<float>(texture->height()) : 0;
    }
    bool hasBorder() const {
        return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0;
    }
};

using SpriteRef = std::shared_ptr<const Sprite>;

// Data form: the sprite's name: "ui/rounded" (sliced panel), "ui/circle",
// "ui/white", "ui/shine", "ui/gradient", or sprites/<name>.png.
template <>
struct FieldCodec<SpriteRef> {
    static constexpr const char* Name = "sprite";
    static SpriteRef Read(const nlohmann::json& j, LoadContext&);
    static nlohmann::json Write(const SpriteRef& s, SaveContext&);
};

}  // namespace engine
