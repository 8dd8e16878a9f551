/*
 * Loads the gameplay scene, adds a traffic controller and checks that it registers itself as the
 * instance at once, picks up the manager's current vehicle within a frame, and gives up the
 * instance after being destroyed.
 */
#include "game/vehicle/AIContoller.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "support/GameFixture.h"

namespace {

class AIContollerTest : public testing_support::GameFixture {};

TEST_F(AIContollerTest, TakesThePlayersVehicleAndIsTheSceneInstance) {
    LoadGamePlay(0);
    auto* traffic = engine::GameObject::Create("Traffic")->AddComponent<game::AIContoller>();
    EXPECT_EQ(game::AIContoller::Instance(), traffic);
    Frames(1);
    game::GameManager* gm = game::ReferenceManager::CurrentGameManager();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->CurrentVehicle.Get(), nullptr);
    EXPECT_EQ(traffic->player.Get(), gm->CurrentVehicle.Get());
    EXPECT_EQ(traffic->maxVehicles, 8);
    engine::Destroy(traffic->gameObject());
    // The destruction is given a frame to take effect before the instance is read.
    Frames(1);
    EXPECT_EQ(game::AIContoller::Instance(), nullptr);
}

}  // namespace
