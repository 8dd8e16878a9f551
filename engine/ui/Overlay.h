#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

// Immediate drawing over everything else, for code running in the GUI pass
// (OnGUI): each call records one command for the current frame, and the
// window build draws that frame's commands above the scene and the canvases.
// Lower depth draws on top (the fader's -1000 is in front of other overlays);
// equal depths draw in call order. Rectangles are in GUI pixels: from the
// window's top-left corner, y down. Headless runs record the same commands.
class Overlay {
public:
    struct Command {
        Rect rect;           // GUI pixels (top-left origin)
        TextureRef texture;  // nullptr: plain colour
        Color color;
        int depth = 0;
        std::string text;  // a label when not empty
        int fontSize = 0;
        uint64_t order = 0;
    };

    // The whole window: the texture tinted by the GUI colour (white) at `alpha`.
    static void DrawFullScreen(const TextureRef& texture, float alpha, int depth = 0);
    static void DrawFullScreen(const Color& color, float alpha, int depth = 0);
    static void DrawTexture(const Rect& guiRect, const TextureRef& texture,
                            const Color& color = Color::White(), int depth = 0);
    static void Label(const Rect& guiRect, const std::string& text, int fontSize = 16,
                      const Color& color = Color::White(), int depth = 0);

    // This frame's commands in call order (empty once the next frame began).
    static std::vector<Command> Commands();
    // This frame's commands back to front: highest depth first.
    static std::vector<Command> DrawOrder();
};

}  // namespace engine
