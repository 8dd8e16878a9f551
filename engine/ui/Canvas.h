#pragma once
#include "engine/core/Vector2.h"
#include "engine/object/Component.h"

namespace engine {

class RenderRegistry;

enum class CanvasScaleMode {
    ConstantPixelSize,  // one canvas unit is one pixel
    ScaleWithScreen,    // blends width and height scale by matchWidthOrHeight
    Expand,             // the reference area always fits: min(width, height) scale
};

// The root of an interface: everything under it is laid out in canvas units
// scaled to the window, and drawn over the 3-D scene. A disabled canvas
// (root or nested) hides its elements and they take no input.
class Canvas : public Component {
public:
    ~Canvas() override;

    int sortingOrder = 0;  // higher draws later, on top
    Vector2 referenceResolution{1280, 720};
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;

    // Canvas units to pixels for the current screen.
    float scaleFactor() const;
    // The canvas size in canvas units.
    Vector2 size() const;
    // No ancestor has a canvas.
    bool isRootCanvas() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderRegistry* registry_ = nullptr;
};

template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr const char* Name = "canvas scale mode";
    static constexpr EnumName<CanvasScaleMode> names[] = {
        {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {CanvasScaleMode::ScaleWithScreen, "ScaleWithScreen"},
        {CanvasScaleMode::Expand, "Expand"}};
};

}  // namespace engine
