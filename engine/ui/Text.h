#pragma once
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A label on a canvas, laid out in its rectangle: lines break at "\n" and,
// with `wrap`, between words that would pass the right edge. Glyphs are
// baked at the size they appear on the screen, so text stays sharp at any
// window size. Outside a canvas it is only kept (headless and data use).
// Unlike images, labels do not catch pointers by default.
class Text : public Graphic {
public:
    // Labels let pointers through to what is under them unless asked.
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 24;
    std::string font = "DejaVuSans";  // fonts/<font>.ttf
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;

    // Width and height the text needs at its font size, unwrapped (canvas units).
    float preferredWidth() const;
    float preferredHeight() const;

    void Populate(UiMeshBuilder& out, const UiNode& node) override;

    // The lines `text` breaks into within `width` units at `size` (exposed for tests).
    std::vector<std::string> BreakLines(float width, int size) const;
    TextLayout::Style style() const;

    // The font field as data reads it: a name that is no plain asset name
    // ("../x") fails the load instead of reaching outside the fonts folder.
    const std::string& fontName() const { return font; }
    void SetFontName(const std::string& name);
};

// Writes `value` into a referenced text; a text that is not set (or gone) is
// skipped, as scenes may leave optional texts out.
inline void SetTextIfAlive(const Ref<Text>& t, const std::string& value) {
    if (Text* text = t.Get()) text->text = value;
}

template <>
struct EnumNames<TextAnchor> {
    static constexpr const char* Name = "text anchor";
    static constexpr EnumName<TextAnchor> names[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};

}  // namespace engine
