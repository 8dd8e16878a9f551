#pragma once
#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

namespace packages {

// A bright diagonal band that sweeps across an interface image now and then
// (level buttons, the play button). Put it on the image's object after the
// image: it draws over it, clipped to the element's rectangle. Disabling it
// hides the band. Runs on real time.
class ShineEffect : public engine::Graphic {
public:
    ShineEffect();

    float interval = 2.5f;  // seconds from one sweep to the next
    float duration = 0.7f;  // seconds a sweep takes
    float width = 0.3f;     // band width as a share of the element's width
    float slant = 0.4f;     // how far the band leans

    // Where the band's centre is now, as a share of the width (outside 0..1 when hidden).
    float position() const;

    void Populate(engine::UiMeshBuilder& out, const engine::UiNode& node) override;

protected:
    void OnEnable() override { clock_ = 0; }
    void Update() override;

private:
    float clock_ = 0;
};

}  // namespace packages
