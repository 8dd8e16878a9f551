#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A picture or a plain coloured rectangle on a canvas. Filled images show
// `fillAmount` (0..1) of themselves: from the left (origin 0) or right (1)
// for horizontal fills, bottom (0) or top (1) for vertical ones, and round
// the centre for radial fills starting at the bottom (0), right (1), top (2)
// or left (3), clockwise or not. Sliced images keep the sprite's borders
// unstretched (rounded panels at any size).
class Image : public Graphic {
public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1.0f;  // sliced borders: sprite pixels per canvas unit

    void Populate(UiMeshBuilder& out, const UiNode& node) override;
};

template <>
struct EnumNames<ImageType> {
    static constexpr const char* Name = "image type";
    static constexpr EnumName<ImageType> names[] = {{ImageType::Simple, "Simple"},
                                                    {ImageType::Sliced, "Sliced"},
                                                    {ImageType::Filled, "Filled"}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr const char* Name = "fill method";
    static constexpr EnumName<FillMethod> names[] = {{FillMethod::Horizontal, "Horizontal"},
                                                     {FillMethod::Vertical, "Vertical"},
                                                     {FillMethod::Radial360, "Radial360"}};
};

}  // namespace engine
