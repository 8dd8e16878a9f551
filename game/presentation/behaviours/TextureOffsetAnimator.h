#pragma once
#include "engine/object/Component.h"
#include "engine/render/Material.h"

namespace game {

// Scrolls a material's main texture with game time (water, conveyor, signs).
class TextureOffsetAnimator : public engine::Component {
public:
    float scrollSpeedX = 0.5f;
    float scrollSpeedY = 0.5f;
    engine::MaterialRef useMaterial;  // defaults to its renderer's material

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
