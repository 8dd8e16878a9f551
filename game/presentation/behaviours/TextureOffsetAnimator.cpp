/*
 * Scrolls a texture by writing a fresh offset each frame. Start settles which material to use, and
 * Update idles while there is none.
 */
#include "game/presentation/behaviours/TextureOffsetAnimator.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void TextureOffsetAnimator::Start() {
    // A material assigned beforehand takes precedence over the renderer's.
    if (!useMaterial)
        if (auto* r = GetComponent<engine::MeshRenderer>()) useMaterial = r->material();
}

void TextureOffsetAnimator::Update() {
    if (!useMaterial) return;
    float t = static_cast<float>(engine::Time::time());
    // Computed from total time rather than accumulated: at 4 s a speed of 0.5 gives an offset of
    // 2.
    useMaterial->SetTextureOffset("_MainTex", {t * scrollSpeedX, t * scrollSpeedY});
}

}  // namespace game

using game::TextureOffsetAnimator;

KERBSIDE_COMPONENT(TextureOffsetAnimator, "TextureOffsetAnimator") {
    type.Field("scrollSpeedX", &TextureOffsetAnimator::scrollSpeedX)
        .Field("scrollSpeedY", &TextureOffsetAnimator::scrollSpeedY)
        .Field("useMaterial", &TextureOffsetAnimator::useMaterial);
}
