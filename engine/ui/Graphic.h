#pragma once
#include "engine/object/Component.h"
#include "engine/render/Color.h"

namespace engine {

class UiMeshBuilder;
struct UiNode;

// Something drawn on a canvas. `raycastTarget` makes it catch pointers (the
// element itself, or the nearest parent that handles the event, gets them).
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // A colour selectables multiply in (pressed, disabled); not saved.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }
    // The colour drawn: colour x tint x the canvas groups' alpha.
    Color DrawColor(const UiNode& node) const;

    // Appends this graphic's triangles.
    virtual void Populate(UiMeshBuilder& out, const UiNode& node) = 0;

private:
    Color tint_ = Color::White();
};

}  // namespace engine
