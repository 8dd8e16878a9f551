/*
 * Links a label's fields to the layout code: drawing and line breaking pack them into a
 * TextLayout::Style and hand over to TextLayout, while the preferred sizes are measured here
 * straight from the font. Those sizes look only at explicit newlines, so `wrap` has no effect on
 * them.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AssetName.h"
#include "engine/reflect/FieldError.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiNode.h"

namespace engine {

namespace {

std::shared_ptr<Font> FontNamed(const std::string& name) {
    return RenderAssets::Current().FindFont(name.empty() ? "DejaVuSans" : name);
}
}  // namespace

std::vector<std::string> Text::BreakLines(float width, int size) const {
    // Only the copied style gets the new size; the label's own fontSize stays as it is.
    TextLayout::Style st = style();
    st.fontSize = size;
    return TextLayout::BreakLines(text, st, width);
}

TextLayout::Style Text::style() const {
    return {font, fontSize, static_cast<int>(alignment), wrap, lineSpacing};
}

float Text::preferredWidth() const {
    std::shared_ptr<Font> f = FontNamed(font);
    if (!f) return 0;
    float w = 0;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        // On the last line nl is npos, so the count is far larger than what is left and substr
        // stops at the end of the text.
        w = std::max(w, f->MeasureWidth(text.substr(start, nl - start), fontSize));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return w;
}

float Text::preferredHeight() const {
    std::shared_ptr<Font> f = FontNamed(font);
    if (!f) return 0;
    // One more line than there are newlines: "a\nb" counts 2, and an empty text still counts 1.
    auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    return f->AtlasFor(fontSize).lineHeight() * lineSpacing * lines;
}

void Text::SetFontName(const std::string& name) {
    // Checked before the assignment, so a rejected name leaves the current font in place.
    if (!AssetName::IsSafe(name))
        throw FieldError("'" + name +
                         "' is not a font name (folders of letters, digits, '_' and '-' joined "
                         "by '/')");
    font = name;
}

void Text::Populate(UiMeshBuilder& out, const UiNode& node) {
    TextLayout::Append(out, node, text, style(), DrawColor(node));
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::Text, "Text") {
    // The font is bound through its getter and setter, not its member, so that a loaded name meets
    // the check in SetFontName.
    type.Base<engine::Graphic>()
        .Field("text", &engine::Text::text)
        .Field("fontSize", &engine::Text::fontSize)
        .Property("font", &engine::Text::fontName, &engine::Text::SetFontName)
        .Field("alignment", &engine::Text::alignment)
        .Field("wrap", &engine::Text::wrap)
        .Field("lineSpacing", &engine::Text::lineSpacing);
}
