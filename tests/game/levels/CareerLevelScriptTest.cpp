#include "game/levels/CareerLevelScript.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelGenericSettings.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "support/LevelFixture.h"
#include "support/TestComponents.h"

namespace {

using engine::GameObject;
using game::StaticVariables;

// The Career levels with one pick-up and no mechanic of their own, on their
// real templates, each from the orchestrator switching it on to the complete
// panel, as the rows of the family table say.
struct Row {
    int level;  // 1-based
    const char* script;
    bool trafficAtCreation;
    bool passengersAtIntroEnd;
    bool pickUpHeld;
    int achievement;  // -1: none
    // The level object's name, when its template carries another level's script.
    const char* levelName = nullptr;

    std::string Name() const { return levelName ? levelName : script; }
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.Name();
}

const Row kRows[] = {
    {1, "LevelCareer01", true, false, false, 0},
    {2, "LevelCareer02", true, true, false, -1},
    {3, "LevelCareer03", true, false, false, 3},
    {4, "LevelCareer04", true, true, true, -1},
    {5, "LevelCareer05", false, true, true, -1},
    // Level 6 has no script of its own and plays as level 5.
    {6, "LevelCareer05", false, true, true, -1, "LevelCareer06"},
    {9, "LevelCareer09", false, true, true, -1},
    {10, "LevelCareer10", false, true, true, -1},
    {11, "LevelCareer11", false, true, true, -1},
    {13, "LevelCareer13", false, true, true, -1},
    // Its passengers wait from the start; only the stop is held.
    {16, "LevelCareer16", false, false, true, -1},
};

class CareerLevelScriptTest : public testing_support::LevelFixture,
                              public ::testing::WithParamInterface<Row> {
protected:
    engine::Component* Traffic() { return game::ReferenceManager::Instance()->CreateAI.Get(); }
    game::LevelGenericSettings* Settings() {
        return Level()->GetComponent<game::LevelGenericSettings>();
    }
    // Two passengers waiting, hidden, as the passenger system leaves them.
    void AddWaitingPassengers() {
        for (int i = 0; i < 2; ++i) {
            GameObject* p = GameObject::Create("Passenger" + std::to_string(i));
            // Hidden before the agent is added, so it never wakes in this test.
            p->SetActive(false);
            Stops()->RickshawPassengers.push_back(p->AddComponent<game::AINavMove>());
        }
    }
    bool PassengersShown() {
        for (auto& p : Stops()->RickshawPassengers)
            if (!p->gameObject()->activeSelf()) return false;
        return true;
    }
    bool IntroOver() { return !Hud()->AnimSkipButton->activeSelf(); }
};

TEST_P(CareerLevelScriptTest, RunsFromCreationToTheCompletePanel) {
    const Row& row = GetParam();
    engine::Prefs::SetInt(StaticVariables::LevelsPrefs, 10);  // played before
    LoadGamePlay(0, row.level - 1);
    ASSERT_NE(Level(), nullptr);
    ASSERT_EQ(Level()->name, row.Name());
    ASSERT_NE(Level()->GetComponent<game::CareerLevelScript>(), nullptr);
    EXPECT_EQ(Level()->GetComponent<game::CareerLevelScript>()->TypeName(), row.script);
    EXPECT_EQ(Traffic()->enabled(), row.trafficAtCreation);
    AddWaitingPassengers();
    Frames(1);
    EXPECT_EQ(Stops()->PickUpTrigger->activeSelf(), !row.pickUpHeld);
    EXPECT_FLOAT_EQ(StaticVariables::LevelCashReward, static_cast<float>(Settings()->CashReward));

    ASSERT_TRUE(RunUntil([&] { return IntroOver(); }, 7.0f));
    EXPECT_EQ(PassengersShown(), row.passengersAtIntroEnd);
    EXPECT_TRUE(Stops()->PickUpTrigger->activeSelf());
    EXPECT_TRUE(Traffic()->enabled());
    Seconds(0.6f);
    ASSERT_TRUE(Hud()->ObjectivePanel->activeSelf());
    EXPECT_EQ(Hud()->ObjectiveText->text, Settings()->LevelStartInst);
    Hud()->ObjectivePanelOkPressed();

    Stops()->OnPickAnimCompleteEvent.Invoke();
    EXPECT_TRUE(Settings()->PathToDrop->activeSelf());
    Seconds(0.6f);
    EXPECT_EQ(Hud()->ObjectiveText->text, Settings()->OnPickUpCompleteInst);
    Hud()->ObjectivePanelOkPressed();

    StartEngine();
    ASSERT_FALSE(Gm()->CurrentVehicle_RB->isKinematic());
    Stops()->OnDropAnimCompleteEvent.Invoke();
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_TRUE(Hud()->CompletePanel->activeSelf());
    EXPECT_EQ(Hud()->LvlCompText->text, Settings()->LevelCompleteInst);
    for (int a = 0; a < 12; ++a)
        EXPECT_EQ(engine::Prefs::GetInt(StaticVariables::Key(StaticVariables::AchievementPrefs, a)),
                  a == row.achievement ? 1 : 0)
            << "achievement " << a;
}

// None of these levels raises a fail of its own: they end on the clock's
// (or the fuel's) fail panel, which the orchestrator shows.
TEST_P(CareerLevelScriptTest, FailsWhenTheTimeRunsOut) {
    const Row& row = GetParam();
    LoadGamePlay(0, row.level - 1);
    EXPECT_EQ(Script()->Row().failReason, game::LevelRow::FailReason::None);
    Settings()->Minutes = 0;
    Settings()->Seconds = 2;
    // The clock's one-second wait, its two seconds, then half a second to the panel.
    Seconds(2.9f);
    EXPECT_FALSE(Hud()->FailReason_OutOfTime->activeSelf());
    Seconds(0.3f);
    EXPECT_TRUE(Hud()->FailReason_OutOfTime->activeSelf());
    EXPECT_FALSE(Hud()->FailReason_HurdleHit->activeSelf());
    Seconds(0.6f);
    EXPECT_TRUE(Hud()->FailPanel->activeInHierarchy());
    EXPECT_FALSE(Hud()->CompletePanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(PlainLevels, CareerLevelScriptTest, ::testing::ValuesIn(kRows),
                         [](const auto& p) { return p.param.Name(); });

}  // namespace
