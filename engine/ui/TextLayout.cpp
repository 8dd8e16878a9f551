/*
 * Breaks text into lines with a greedy word wrap, then places each line's glyphs as textured quads
 * in the element's rectangle. Append wraps in canvas units at the style's font size, but takes the
 * glyphs from an atlas baked at the on-screen pixel size and scales them back. Without a font,
 * BreakLines splits only at newlines and Append draws nothing.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/RenderAssets.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiNode.h"

namespace engine {

namespace {
std::shared_ptr<Font> FontNamed(const std::string& name) {
    return RenderAssets::Current().FindFont(name.empty() ? "DejaVuSans" : name);
}
}  // namespace

// An empty text gives one empty line, and a newline at the end gives an empty last line.
std::vector<std::string> TextLayout::BreakLines(const std::string& text, const Style& st,
                                                float width) {
    std::vector<std::string> lines;
    std::shared_ptr<Font> f = FontNamed(st.font);
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!st.wrap || !f) {
            lines.push_back(para);
        } else {
            // Greedy word wrap; a single word longer than the width stays whole.
            std::string line;
            size_t pos = 0;
            while (true) {
                size_t sp = para.find(' ', pos);
                std::string word =
                    para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
                // Two spaces inside a line survive, as the empty word between them still adds a
                // space; leading spaces vanish because the line is empty then.
                std::string trial = line.empty() ? word : line + " " + word;
                // The test for an empty line keeps an overlong first word from pushing a blank
                // line ahead of itself. The 0.01 absorbs rounding, so text that just fits does not
                // wrap.
                if (!line.empty() && f->MeasureWidth(trial, st.fontSize) > width + 0.01f) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = trial;
                }
                if (sp == std::string::npos) break;
                pos = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

void TextLayout::Append(UiMeshBuilder& out, const UiNode& node, const std::string& text,
                        const Style& st, const Color& c) {
    if (text.empty() || st.fontSize <= 0 || c.a <= 0) return;
    std::shared_ptr<Font> f = FontNamed(st.font);
    if (!f) return;
    // Bake at the on-screen size; lay out in canvas units.
    float scale = std::max(1e-4f, node.scale);
    int px =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(st.fontSize) * scale)), 4, 200);
    // Turns atlas pixels back into canvas units: size 24 at scale 1.5 bakes at 36, so k is 24/36.
    // When the baked size is clamped, k still brings the text to its requested size.
    float k = static_cast<float>(st.fontSize) / static_cast<float>(px);
    const Rect& r = node.rect;
    std::vector<std::string> lines = BreakLines(text, st, r.width);
    const Font::Atlas& atlas = f->AtlasFor(px);
    TextureRef tex = atlas.texture;
    float lineH = atlas.lineHeight() * k * st.lineSpacing;
    float ascent = atlas.ascent * k;
    float blockH = lineH * static_cast<float>(lines.size());
    // Alignments count row by row from the upper left: 5 gives column 2 and row 1, the middle
    // right.
    int col = std::clamp(st.alignment, 0, 8) % 3, row = std::clamp(st.alignment, 0, 8) / 3;
    // y grows upwards, so lines are placed downwards from this top edge.
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + blockH * 0.5f : r.yMin() + blockH;
    for (size_t li = 0; li < lines.size(); ++li) {
        const std::string& line = lines[li];
        float w = 0;
        // NextCodepoint has to move pos on, as the loop has no step of its own. Characters the
        // atlas lacks add no width.
        for (size_t pos = 0; pos < line.size();)
            if (const Font::Glyph* g = atlas.Find(Font::NextCodepoint(line, pos)))
                w += g->advance * k;
        float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
        // Whole pixels keep glyphs crisp when the element is not scaled.
        float baseline =
            std::round((top - ascent - lineH * static_cast<float>(li)) * scale) / scale;
        // Rounded in pixels, then taken back to canvas units: at scale 2, 10.3 becomes 21 pixels,
        // which is 10.5.
        x = std::round(x * scale) / scale;
        for (size_t pos = 0; pos < line.size();) {
            const Font::Glyph* g = atlas.Find(Font::NextCodepoint(line, pos));
            if (!g) continue;
            // A glyph without width draws no quad but still advances x.
            if (g->x1 > g->x0)
                out.Quad(
                    node,
                    {x + g->x0 * k, baseline + g->y0 * k, (g->x1 - g->x0) * k, (g->y1 - g->y0) * k},
                    {g->u0, g->v0, g->u1 - g->u0, g->v1 - g->v0}, c, tex);
            x += g->advance * k;
        }
    }
}

}  // namespace engine
