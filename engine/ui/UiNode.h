#pragma once
#include "engine/ui/Affine2.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// One interface element as laid out this moment: its frame on the screen and
// what the canvas groups and masks above it say.
struct UiNode {
    Affine2 toScreen;  // own frame (origin at the pivot, canvas units) to screen pixels
    Rect rect;         // own rectangle in its frame
    float alpha = 1;   // product of the canvas groups above
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
    Canvas* canvas = nullptr;
    float scale = 1;  // canvas units to pixels

    Vector2 ToScreen(Vector2 local) const { return toScreen.Apply(local); }
    // Is the screen point inside the element's rectangle (and its mask)?
    bool Contains(Vector2 screen) const;
};

}  // namespace engine
