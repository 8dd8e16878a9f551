#pragma once
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

class UiMeshBuilder;
struct UiNode;
enum class TextAnchor;

// Lays text out in a rectangle and appends its glyph quads; shared by the
// Text component and the overlay's labels.
class TextLayout {
public:
    struct Style {
        std::string font = "DejaVuSans";
        int fontSize = 24;
        int alignment = 0;  // a TextAnchor value
        bool wrap = true;
        float lineSpacing = 1.0f;
    };

    // Lines break at "\n" and, with wrap, between words past `width` (canvas units).
    static std::vector<std::string> BreakLines(const std::string& text, const Style& style,
                                               float width);
    static void Append(UiMeshBuilder& out, const UiNode& node, const std::string& text,
                       const Style& style, const Color& color);
};

}  // namespace engine
