/*
 * Checks that TextureOffsetAnimator, with its default speeds, shifts the material's main texture
 * by 0.5 per second on both axes.
 */
#include "game/presentation/behaviours/TextureOffsetAnimator.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "support/GameFixture.h"

namespace {

class TextureOffsetAnimatorTest : public testing_support::GameFixture {};

TEST_F(TextureOffsetAnimatorTest, DefaultsMoveHalfATilePerSecond) {
    auto* go = engine::GameObject::Create("Water");
    auto* anim = go->AddComponent<game::TextureOffsetAnimator>();
    anim->useMaterial = std::make_shared<engine::Material>();
    double t0 = engine::Time::time();
    Seconds(2.0f);
    float elapsed = static_cast<float>(engine::Time::time() - t0);
    engine::Vector2 off = anim->useMaterial->GetTextureOffset("_MainTex");
    // The offset follows the engine's total running time, not the time since the component was
    // added, so t0 is added back.
    EXPECT_NEAR(off.x, 0.5f * (elapsed + static_cast<float>(t0)), 0.02f);
    EXPECT_NEAR(off.y, off.x, 1e-6f);
    // Two seconds at 0.5 make 1.0, which also relies on t0 being close to zero.
    EXPECT_NEAR(off.x, 1.0f, 0.05f);
}

}  // namespace
