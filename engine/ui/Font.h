#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// A TrueType font read with stb_truetype. Glyphs are baked into an atlas
// texture per pixel size on first use (printable ASCII and Latin-1); a few
// sizes are kept, the least recently used ones are dropped. CPU only: the
// renderer uploads the atlas like any texture.
class Font {
public:
    struct Glyph {
        // Quad corners relative to the pen on the baseline, pixels, y up.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };
    struct Atlas {
        int pixelSize = 0;
        TextureRef texture;
        std::map<uint32_t, Glyph> glyphs;
        float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
        const Glyph* Find(uint32_t codepoint) const;
        float lineHeight() const { return ascent - descent + lineGap; }
    };

    ~Font();
    // nullptr and `error` set when the file cannot be read or is not a font.
    static std::shared_ptr<Font> Load(const std::string& path, const std::string& name,
                                      std::string* error);

    const std::string& name() const { return name_; }
    // Sizes are clamped to 4..200 pixels.
    const Atlas& AtlasFor(int pixelSize);
    float MeasureWidth(std::string_view utf8, int pixelSize);
    // Next code point of UTF-8 text; bad bytes read as '?'.
    static uint32_t NextCodepoint(std::string_view text, size_t& pos);

private:
    struct Impl;
    Font();
    std::string name_;
    std::unique_ptr<Impl> impl_;
    std::list<Atlas> atlases_;  // most recently used first
};

}  // namespace engine
