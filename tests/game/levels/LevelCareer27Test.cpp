#include "game/levels/LevelCareer27.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "packages/roads/City.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using SV = game::StaticVariables;

// Career level 27 on its real template: the roadworks before the pick-up,
// the ones that come out with the passengers on board, and the police who
// count every hurdle.
class LevelCareer27Test : public testing_support::LevelFixture {
protected:
    game::LevelCareer27* Level27() { return Script<game::LevelCareer27>(); }
    std::vector<GameObject*> HurdlesOf(GameObject* group) {
        std::vector<GameObject*> out;
        for (GameObject* h : GameObject::FindGameObjectsWithTag("Hurdle"))
            if (h->transform().IsChildOf(*group)) out.push_back(h);
        return out;
    }
    // Puts a hurdle inside the front of the bus: they touch in the next step.
    void Touch(GameObject* hurdle) {
        GameObject* bus = Gm()->CurrentVehicle.Get();
        hurdle->transform().SetPosition(bus->transform().TransformPoint({0, 0.5f, 4.5f}));
        hurdle->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
        Frames(2);
    }
    // The hurdles of a group stand on the road within 100 m before the stop's kerb.
    void ExpectBeforeTheStop(GameObject* group, const char* kerb) {
        packages::City::Lookup stop = packages::City::Instance()->Resolve(kerb);
        ASSERT_TRUE(stop.ok()) << stop.error;
        std::vector<GameObject*> hurdles = HurdlesOf(group);
        ASSERT_EQ(hurdles.size(), 5u) << group->name;
        for (GameObject* h : hurdles) {
            engine::Vector3 p = h->transform().position();
            EXPECT_LT(engine::Vector3::Distance(p, stop.pose.position), 100.0f) << h->name;
            EXPECT_LT(std::abs(p.y - stop.pose.position.y), 0.5f) << h->name << " floats";
        }
    }
};

TEST_F(LevelCareer27Test, TheSecondRoadworksComeOutAtThePickUp) {
    PlayCareerLevel(27);
    game::LevelCareer27* level = Level27();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->Hurdle_A.Get(), nullptr);
    ASSERT_NE(level->Hurdle_B.Get(), nullptr);
    EXPECT_TRUE(level->Hurdle_A->activeInHierarchy());
    ExpectBeforeTheStop(level->Hurdle_A.Get(), "RingNorthWest/kerb");
    EXPECT_FALSE(level->Hurdle_B->activeSelf());
    EXPECT_TRUE(HurdlesOf(level->Hurdle_B.Get()).empty())
        << "no hurdle of the second roadworks is out";

    Stops()->OnPickAnimCompleteEvent.Invoke();
    Frames(2);
    EXPECT_TRUE(level->Hurdle_B->activeInHierarchy());
    EXPECT_TRUE(level->AfterPickUpCheckPoinInd->activeSelf());
    EXPECT_FALSE(Stops()->DropTrigger->activeSelf());
    ExpectBeforeTheStop(level->Hurdle_B.Get(), "HighStreetWest/kerb");
}

// The roadworks' hurdles count as the post's cones do: the one that reaches
// the allowance brings the police, not the plain hurdle-hit fail.
TEST_F(LevelCareer27Test, RoadworksHitsUpToTheLimitEndInThePoliceAlert) {
    PlayCareerLevel(27);
    game::LevelCareer27* level = Level27();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Hud()->HitCounterTxt->text, "00 / 03");
    std::vector<GameObject*> before = HurdlesOf(level->Hurdle_A.Get());
    ASSERT_GE(before.size(), 1u);
    Touch(before[0]);
    EXPECT_EQ(SV::CurrentHits, 1);
    EXPECT_EQ(Hud()->HitCounterTxt->text, "01 / 03");
    Seconds(1.1f);  // hits within a second of the last count once

    Stops()->OnPickAnimCompleteEvent.Invoke();
    Frames(2);
    std::vector<GameObject*> after = HurdlesOf(level->Hurdle_B.Get());
    ASSERT_GE(after.size(), 2u);
    Touch(after[0]);
    Seconds(1.1f);
    EXPECT_EQ(SV::CurrentHits, 2);
    EXPECT_FALSE(Gm()->LevelFailAnim->activeSelf());
    Touch(after[1]);
    EXPECT_EQ(SV::CurrentHits, 3);
    ASSERT_TRUE(RunUntil([&] { return Hud()->FailPanel->activeInHierarchy(); }, 10.0f));
    EXPECT_TRUE(Hud()->FailReason_PoliceAlert->activeSelf());
    EXPECT_EQ(Hud()->FailReason_PoliceAlert->GetComponent<engine::Text>()->text,
              "Stopped by the police");
    EXPECT_FALSE(Hud()->FailReason_HurdleHit->activeSelf());
    for (auto& guard : level->CheckPostGuards) EXPECT_FALSE(guard->activeSelf());
}

// Its creation step runs when the level is first switched on only: switching
// it off and on again does not put the vehicle back at the start.
TEST_F(LevelCareer27Test, SwitchingTheLevelOnAgainDoesNotStartItAgain) {
    PlayCareerLevel(27);
    GameObject* bus = Gm()->CurrentVehicle.Get();
    engine::Vector3 start = bus->transform().position();
    GameObject* elsewhere = Stops()->DropStop.Get();
    ASSERT_NE(elsewhere, nullptr);
    Gm()->SetVehiclePosition(elsewhere);
    Frames(1);
    engine::Vector3 moved = bus->transform().position();
    ASSERT_GT(engine::Vector3::Distance(moved, start), 100.0f);
    Level()->SetActive(false);
    Frames(1);
    Level()->SetActive(true);
    Frames(1);
    EXPECT_LT(engine::Vector3::Distance(bus->transform().position(), moved), 5.0f);
}

}  // namespace
