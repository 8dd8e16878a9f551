/*
 * Plays the bonus level in the gameplay scene and checks its coins, pay, celebration and one
 * configuration error. Start loads level index 11, lets a frame pass and starts the engine; Coins
 * and Take need that loaded level and its bus. Coins are collected by being moved onto the bus, so
 * the counters in StaticVariables, the cash in Prefs and the panels change through the game's own
 * pick-up code. The static state is shared with the game, and the tests compare it with the level
 * script's fields.
 */
#include "game/levels/LevelBonus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelGenericSettings.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using SV = game::StaticVariables;

// Career level 12, the bonus level, on its real template: coins on the
// streets, cash per coin and the slow-motion celebration at the last one.
class LevelBonusTest : public testing_support::LevelFixture {
protected:
    game::LevelBonus* Bonus() { return Script<game::LevelBonus>(); }
    game::LevelGenericSettings* Settings() {
        return Level()->GetComponent<game::LevelGenericSettings>();
    }
    // Returns void because the ASSERT macros can be used only in functions that return nothing.
    // Index 11 is level 12, as the index counts from zero.
    void Start() {
        LoadGamePlay(0, 11);
        ASSERT_NE(Bonus(), nullptr);
        Frames(1);
        StartEngine();
    }
    std::vector<GameObject*> Coins() {
        std::vector<GameObject*> out;
        // The tag search is not tied to this level, so the parent check keeps just the coins that
        // hang under it.
        for (GameObject* c : GameObject::FindGameObjectsWithTag("Coin"))
            if (c->transform().IsChildOf(*Level())) out.push_back(c);
        return out;
    }
    // Puts a coin where the bus is: the bus takes it in the next step.
    void Take(GameObject* coin) {
        // The coin is off while it moves, so it does not act at any place between its street and
        // the bus.
        coin->SetActive(false);
        GameObject* bus = Gm()->CurrentVehicle.Get();
        coin->transform().SetPosition(bus->transform().TransformPoint({0, 0, 0}));
        coin->SetActive(true);
        // The frames let the overlap be noticed and handled before the caller reads the counters.
        Frames(2);
    }
};

TEST_F(LevelBonusTest, SetsOutItsCoinsAndNoStops) {
    Start();
    EXPECT_EQ(SV::TotalCoins, Bonus()->totalCoinsToPick);
    EXPECT_EQ(SV::CashPerCoin, Bonus()->CashPerCoin);
    EXPECT_TRUE(SV::isBonusLevel);
    EXPECT_TRUE(Hud()->CoinsCounterPanel->activeSelf());
    // Both numbers are padded to two digits, so none of 18 reads "00 / 18".
    EXPECT_EQ(Hud()->CoinCounterTxt->text, "00 / 18");
    ASSERT_TRUE(Bonus()->CoinsParent);
    EXPECT_EQ(Bonus()->CoinsParent->transform().parent(), Level());
    EXPECT_EQ(Coins().size(), 18u);
    EXPECT_FALSE(Stops()->PickUpStop->activeSelf());
    EXPECT_FALSE(Stops()->DropStop->activeSelf());
    // No path shows, not even after the other levels' one-second path reset.
    Seconds(1.5f);
    EXPECT_FALSE(Settings()->PathToPickUp->activeSelf());
    EXPECT_FALSE(Settings()->PathToDrop->activeSelf());
    EXPECT_TRUE(Gm()->FuelStationsIndicators->activeSelf());
    // Traffic starts with the drive.
    EXPECT_FALSE(game::ReferenceManager::Instance()->CreateAI->enabled());
    // The skip button going away marks the end of the intro; seven seconds is the limit, not the
    // expected length.
    ASSERT_TRUE(RunUntil([&] { return !Hud()->AnimSkipButton->activeSelf(); }, 7.0f));
    EXPECT_TRUE(game::ReferenceManager::Instance()->CreateAI->enabled());
}

TEST_F(LevelBonusTest, EachCoinPaysAtOnce) {
    Start();
    // Pay is measured as a difference, because the saved balance need not start at zero.
    int before = engine::Prefs::GetInt(SV::CashPrefs);
    std::vector<GameObject*> coins = Coins();
    Take(coins[0]);
    Take(coins[1]);
    EXPECT_EQ(SV::CurrentCoins, 2);
    EXPECT_EQ(engine::Prefs::GetInt(SV::CashPrefs), before + 2 * Bonus()->CashPerCoin);
    EXPECT_EQ(Hud()->CoinCounterTxt->text, "02 / 18");
    // The celebration slows time about a second after the last coin, so two seconds at full speed
    // show that two coins do not start it.
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Hud()->CompletePanel->activeSelf());
}

TEST_F(LevelBonusTest, TheLastCoinRunsTheCelebrationAtHalfSpeedThenShowsThePanel) {
    Start();
    game::Timer* timer = game::ReferenceManager::Instance()->Timer.Get();
    // The clock has to be seen running first, or finding it stopped after the last coin would
    // prove nothing.
    Seconds(1.5f);
    ASSERT_TRUE(timer->ActivateTimer);
    std::vector<GameObject*> coins = Coins();
    for (GameObject* c : coins) Take(c);
    EXPECT_EQ(SV::CurrentCoins, 18);
    // Won: the clock stops, the coins go, the vehicle rolls on.
    EXPECT_FALSE(timer->ActivateTimer);
    EXPECT_FALSE(Bonus()->CoinsParent->activeSelf());
    EXPECT_FALSE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_FALSE(Hud()->VehicleControls->activeSelf());
    // The two waits bracket the one-second delay: at about 0.9 seconds time still runs at full
    // speed, at about 1.1 it runs at half.
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_TRUE(Gm()->LevelCompAnim->activeSelf());
    EXPECT_FLOAT_EQ(Gm()->CurrentVehicle_RB->drag, 1.0f);
    EXPECT_FALSE(Hud()->CompletePanel->activeSelf());
    // The rig lasts AnimLifeTime / 2 game seconds: AnimLifeTime seconds at half speed.
    ASSERT_TRUE(
        RunUntil([&] { return !Gm()->LevelCompAnim->activeSelf(); }, Bonus()->AnimLifeTime + 1));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_TRUE(Hud()->CompletePanel->activeSelf());
    EXPECT_EQ(Hud()->LvlCompText->text, Settings()->LevelCompleteInst);
    EXPECT_FALSE(Hud()->FailPanel->activeInHierarchy());
}

TEST_F(LevelBonusTest, ACountTheCoinSetCannotMatchIsReported) {
    // The capture has to exist before the load, since the message is logged while the level is set
    // up.
    engine::LogCapture log;
    // The copy claims 25 coins while its coin set is left at 18, which gives the two numbers in
    // the expected message.
    CopyTemplate("levels/career/LevelCareer12", "levels/test/FewCoins", "\"totalCoinsToPick\": 18",
                 "\"totalCoinsToPick\": 25");
    // Index 11 has to point at the copy before the load that reads it.
    SetCareerLevel(11, "levels/test/FewCoins");
    LoadGamePlay(0, 11);
    EXPECT_TRUE(log.Contains("counts 25 coins but its set holds 18"));
}

}  // namespace
