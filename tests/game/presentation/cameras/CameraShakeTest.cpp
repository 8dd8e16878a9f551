#include "game/presentation/cameras/CameraShake.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/presentation/cameras/CameraFollow.h"
#include "support/GameFixture.h"

namespace {

class CameraShakeTest : public testing_support::GameFixture {};

TEST_F(CameraShakeTest, SixTenthSecondJoltsWithinTheAmountThenItStops) {
    auto* cam = engine::GameObject::Create("Cam");
    cam->transform().SetLocalPosition({1, 2, 3});
    cam->SetActive(false);
    auto* shake = cam->AddComponent<game::CameraShake>();
    shake->initialWait = 0.2f;
    cam->SetActive(true);
    const float step = 0.02f;
    eng().RunFor(0.18f, step);
    EXPECT_EQ(cam->transform().localPosition(), engine::Vector3(1, 2, 3));  // still waiting
    int moves = 0;
    engine::Vector3 last = cam->transform().localPosition();
    for (int k = 0; k < 40; ++k) {  // 0.8 s: the shake lasts 0.6 s
        eng().Frame(step);
        engine::Vector3 now = cam->transform().localPosition();
        EXPECT_LE(engine::Vector3::Distance(now, {1, 2, 3}), 0.7f + 1e-4f);
        if (!(now == last)) ++moves;
        last = now;
    }
    EXPECT_GE(moves, 20);
    EXPECT_LE(moves, 31);  // six segments of five 0.02 s frames, and then stillness
    EXPECT_FLOAT_EQ(shake->decreaseFactor, 0.1f);
    engine::Vector3 rest = cam->transform().localPosition();
    eng().RunFor(0.5f, step);
    EXPECT_EQ(cam->transform().localPosition(), rest);  // left at the last offset
}

TEST_F(CameraShakeTest, DepthFollowKeepsItsOwnHeightAndSide) {
    auto* player = engine::GameObject::Create("Player");
    auto* cam = engine::GameObject::Create("Cam");
    cam->transform().SetPosition({4, 10, -6});
    cam->AddComponent<game::CameraFollow>()->Player = player;
    Frames(1);
    player->transform().SetPosition({30, 1, 50});
    Frames(1);
    EXPECT_EQ(cam->transform().position(), engine::Vector3(4, 10, 44));
}

}  // namespace
