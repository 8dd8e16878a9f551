/*
 * Checks how a collected coin returns. Trigger_ReAppear waits ReAppear_Time, then the coin comes
 * back if CheckForPlayer finds no vehicle near, or waits another round if it does. The tests play
 * the pickup by hand: they switch the coin off, then call Trigger_ReAppear.
 */
#include "game/vehicle/CoinControl.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

// Coins in the gameplay scene, beside or under the player's vehicle.
class CoinControlTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        LoadGamePlay(0);
        Frames(2);
    }
    GameObject* Bus() { return game::ReferenceManager::CurrentGameManager()->CurrentVehicle.Get(); }
    game::CoinControl* Coin(const engine::Vector3& at) {
        GameObject* coin = GameObject::Create("Coin");
        // Kept inactive until its fields are set: the model is made on activation, with no frame
        // in between, so the prefab must already be there.
        coin->SetActive(false);
        coin->tag = "Coin";
        coin->transform().SetPosition(at);
        auto* control = coin->AddComponent<game::CoinControl>();
        control->ReAppear_Time = 2;
        control->SphereCastRadius = 1.5f;
        control->NewCoinPrefab = &eng().templates().Get("effects/CoinSparkle");
        coin->SetActive(true);
        return control;
    }
    engine::Vector3 AtTheBus() { return Bus()->transform().TransformPoint({0, 1.9f, 0}); }
};

TEST_F(CoinControlTest, ItsModelIsMadeWhenTheCoinIsMade) {
    game::CoinControl* coin = Coin({40, 1, 40});
    ASSERT_EQ(coin->transform().childCount(), 1);
    EXPECT_EQ(coin->transform().GetChild(0)->name, "CoinSparkle");
}

TEST_F(CoinControlTest, ComesBackAfterItsTimeWhenTheVehicleIsAway) {
    game::CoinControl* coin = Coin({40, 1, 40});
    EXPECT_FALSE(coin->CheckForPlayer());
    coin->gameObject()->SetActive(false);
    coin->Trigger_ReAppear();
    // Just short of the two-second wait; the next 0.2 s carries it to 2.1. The wait runs on
    // although the coin itself is inactive.
    Seconds(1.9f);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
}

TEST_F(CoinControlTest, WaitsAnotherRoundWhileTheVehicleIsOnIt) {
    game::CoinControl* coin = Coin(AtTheBus());
    EXPECT_TRUE(coin->CheckForPlayer());
    coin->gameObject()->SetActive(false);
    coin->Trigger_ReAppear();
    Seconds(2.1f);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    // The vehicle leaves: the next round brings the coin back.
    Bus()->transform().SetPosition({-60, 0.5f, 150});
    // Brings the total to 4.1 s, just past the end of the second round at 4.
    Seconds(2.0f);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
}

TEST_F(CoinControlTest, TheVehicleRightInFrontOfTheCoinKeepsItAway) {
    // Just out of the ball, but within its sweep along the world's forward axis.
    engine::Vector3 front = Bus()->transform().TransformPoint({0, 1.9f, -5.9f - 2.0f});
    game::CoinControl* coin = Coin(front);
    EXPECT_TRUE(coin->CheckForPlayer());
    // Now 5.2 from the same point of the bus instead of 2.0, which is beyond the sweep's reach.
    game::CoinControl* behind = Coin(front - engine::Vector3{0, 0, 3.2f});
    EXPECT_FALSE(behind->CheckForPlayer());
}

}  // namespace
