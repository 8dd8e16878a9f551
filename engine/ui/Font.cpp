/*
 * Loads a TrueType font and bakes its glyphs into one texture atlas per pixel size with
 * stb_truetype. Load keeps the file's bytes in Impl because stb's font info points into them, so
 * they must live as long as the font. AtlasFor packs printable ASCII and the upper half of Latin-1
 * on the first request for a size and keeps recent sizes in a list. MeasureWidth decodes text with
 * NextCodepoint and adds up the advances found in the atlas.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
// The list is ordered by last use, so an eleventh size drops the atlas at the back.
constexpr size_t kMaxAtlases = 10;
}

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, const std::string& name,
                                 std::string* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->name_ = name;
    // In one read: a font file is a few hundred kilobytes.
    const std::streamoff size = in.tellg();
    in.seekg(0);
    // A failed tellg gives -1, which becomes an empty buffer that the size check below reports as
    // an error.
    f->impl_->data.resize(size > 0 ? static_cast<size_t>(size) : 0);
    in.read(reinterpret_cast<char*>(f->impl_->data.data()), static_cast<std::streamsize>(size));
    if (!in) f->impl_->data.clear();
    const unsigned char* d = f->impl_->data.data();
    // stb does not check bounds, so data too short for a font header is turned away before it
    // reads any.
    if (f->impl_->data.size() < 12 ||
        !stbtt_InitFont(&f->impl_->info, d, stbtt_GetFontOffsetForIndex(d, 0))) {
        if (error) *error = path + " is not a TrueType font";
        return nullptr;
    }
    return f;
}

const Font::Glyph* Font::Atlas::Find(uint32_t cp) const {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return &it->second;
    // A character outside the baked ranges shows as '?', the same value NextCodepoint returns for
    // malformed text.
    it = glyphs.find('?');
    return it != glyphs.end() ? &it->second : nullptr;
}

// Needs pos < s.size(). Each path moves pos forward by at least one byte, so a loop over malformed
// text still ends.
uint32_t Font::NextCodepoint(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(pos);
    // The lead byte's top bits tell how many bytes follow: 0xC3 >> 5 is 6, so one does, and 0xC3
    // 0xA9 becomes (3 << 6) | 0x29 = 0xE9.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++pos;
        return '?';
    }
    if (pos + static_cast<size_t>(extra) >= s.size()) {
        pos = s.size();
        return '?';
    }
    uint32_t cp = extra == 0 ? c : (c & (0x3f >> extra));
    for (int k = 1; k <= extra; ++k) {
        unsigned char n = byte(pos + static_cast<size_t>(k));
        if ((n >> 6) != 2) {
            // Stops at the byte that broke the sequence, so the next call reads it as a new start.
            pos += static_cast<size_t>(k);
            return '?';
        }
        cp = (cp << 6) | (n & 0x3f);
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

const Font::Atlas& Font::AtlasFor(int px) {
    // Sizes beyond the limits share the end atlases: a request for 300 gets the one for 200.
    px = std::clamp(px, 4, 200);
    for (auto it = atlases_.begin(); it != atlases_.end(); ++it)
        if (it->pixelSize == px) {
            // splice relinks the list node without copying it, so a reference returned earlier
            // stays valid until its atlas is dropped from the back.
            atlases_.splice(atlases_.begin(), atlases_, it);
            return atlases_.front();
        }

    Atlas a;
    a.pixelSize = px;
    // As wide as before, but only as tall as the glyphs need: an atlas is
    // kept twice (here and by the driver), and most sizes fill a fraction.
    const int side = px <= 40 ? 512 : px <= 90 ? 1024 : 2048;
    const unsigned int over = px <= 40 ? 2 : 1;
    struct Range {
        int first, count;
    };
    const Range ranges[] = {{32, 95}, {160, 96}};
    std::vector<stbtt_packedchar> packed(95 + 96);
    // The glyphs' boxes give the height to try first (drawing is the costly
    // part, so a miss is rare: it doubles and draws again).
    const float glyphScale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(px));
    double area = 0;
    for (const Range& r : ranges)
        for (int c = r.first; c < r.first + r.count; ++c) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBox(&impl_->info, c, glyphScale * static_cast<float>(over),
                                        glyphScale, &x0, &y0, &x1, &y1);
            area += static_cast<double>(x1 - x0 + static_cast<int>(over) + 1) * (y1 - y0 + 2);
        }
    // For px = 32 and a glyph area of 60000, the wanted 75000 pixels take the height from 64
    // through 128 (65536 pixels) to 256.
    int height = side / 8;
    while (height < side && static_cast<double>(height) * side < area * 1.25) height *= 2;
    std::vector<unsigned char> bitmap;
    for (;; height *= 2) {
        bitmap.assign(static_cast<size_t>(side) * static_cast<size_t>(height), 0);
        stbtt_pack_context pc;
        stbtt_PackBegin(&pc, bitmap.data(), side, height, 0, 1, nullptr);
        stbtt_PackSetOversampling(&pc, over, 1);
        size_t offset = 0;
        bool all = true;
        for (const Range& r : ranges) {
            // The packing call stands before && all, so the second range is still packed when the
            // first did not fit completely.
            all = stbtt_PackFontRange(&pc, impl_->data.data(), 0, static_cast<float>(px), r.first,
                                      r.count, packed.data() + offset) != 0 &&
                  all;
            offset += static_cast<size_t>(r.count);
        }
        stbtt_PackEnd(&pc);
        // The full square always did; what does not fit there is left out as before.
        if (all || height >= side) break;
    }

    float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(px));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    a.ascent = static_cast<float>(ascent) * scale;
    a.descent = static_cast<float>(descent) * scale;
    a.lineGap = static_cast<float>(gap) * scale;

    size_t offset = 0;
    for (const Range& r : ranges) {
        for (int k = 0; k < r.count; ++k) {
            // x starts at 0 for every glyph, so after the call it holds just this glyph's advance.
            float x = 0, y = 0;
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(packed.data(), side, height, static_cast<int>(offset) + k, &x, &y,
                                &q, 0);
            Glyph g;
            // stb works y down from the baseline; ours is y up.
            g.x0 = q.x0;
            g.x1 = q.x1;
            // A glyph from -20 to 0 in stb's y becomes y0 = 0 and y1 = 20; the two edges swap so
            // that y0 stays the lower one.
            g.y0 = -q.y1;
            g.y1 = -q.y0;
            // The atlas is stored bottom row first, so v flips too.
            g.u0 = q.s0;
            g.u1 = q.s1;
            g.v0 = 1.0f - q.t1;
            g.v1 = 1.0f - q.t0;
            g.advance = x;
            a.glyphs[static_cast<uint32_t>(r.first + k)] = g;
        }
        offset += static_cast<size_t>(r.count);
    }

    a.texture = std::make_shared<Texture>(name_ + "@" + std::to_string(px), side, height,
                                          Texture::Format::Alpha);
    a.texture->wrap = Texture::Wrap::Clamp;
    a.texture->mipmaps = false;
    // Rows are copied in reverse, the bitmap's top row to the last texture row, to match the
    // flipped v above.
    auto& pix = a.texture->pixels();
    for (int y = 0; y < height; ++y)
        std::copy_n(bitmap.begin() + static_cast<std::ptrdiff_t>(y) * side, side,
                    pix.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * side);
    atlases_.push_front(std::move(a));
    if (atlases_.size() > kMaxAtlases) atlases_.pop_back();
    return atlases_.front();
}

// Adds plain advances, with no kerning or line breaks. A newline is not in the baked ranges and
// would count as a '?', so measure one line at a time.
float Font::MeasureWidth(std::string_view text, int px) {
    const Atlas& a = AtlasFor(px);
    float w = 0;
    for (size_t pos = 0; pos < text.size();) {
        uint32_t cp = NextCodepoint(text, pos);
        if (const Glyph* g = a.Find(cp)) w += g->advance;
    }
    return w;
}

}  // namespace engine
