/*
 * Checks that a level turns the barrier named by its path into an inspection post, with marker and
 * sign, and leaves the other post alone. A path that leads to no barrier must log a single error
 * and change neither post.
 */
#include "game/levels/CheckpostInspection.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "game/vehicle/BarrierTrigger.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;

class CheckpostInspectionTest : public testing_support::LevelFixture {
protected:
    game::BarrierTrigger* Barrier(const char* post) {
        GameObject* b = GameObject::Find(std::string("Environment/Barriers/") + post + "/Barrier");
        // Null both when the path finds no object and when the object carries no BarrierTrigger.
        return b ? b->GetComponent<game::BarrierTrigger>() : nullptr;
    }
};

// Level 17 inspects at the north post only; the other post stays a plain barrier.
TEST_F(CheckpostInspectionTest, TheLevelsPostInspectsAndShowsItsMarkerAndSign) {
    // Counted from 0, so 16 loads level 17.
    LoadGamePlay(0, 16);
    Frames(1);
    game::BarrierTrigger* north = Barrier("CheckpostNorth");
    game::BarrierTrigger* south = Barrier("Checkpost");
    ASSERT_NE(north, nullptr);
    ASSERT_NE(south, nullptr);
    EXPECT_TRUE(north->InspectBarrier);
    EXPECT_TRUE(north->HasBarrierAheadInd);
    EXPECT_TRUE(north->TriggerMesh->activeSelf());
    EXPECT_TRUE(north->BarrierAheadTrigger->activeSelf());
    EXPECT_FALSE(south->InspectBarrier);
    EXPECT_FALSE(south->TriggerMesh->activeSelf());
}

TEST_F(CheckpostInspectionTest, APathThatIsNoBarrierIsOneErrorAndChangesNothing) {
    LoadGamePlay(0, 0);
    Frames(1);
    // Starts after the level has loaded, so the count of one covers only what the new object logs.
    engine::LogCapture log;
    GameObject* level = GameObject::Create("Level");
    // Inactive while the path is set, so the component wakes with it already in place.
    level->SetActive(false);
    level->AddComponent<game::CheckpostInspection>()->Barrier = "Environment/Barriers/Nowhere";
    level->SetActive(true);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Environment/Barriers/Nowhere"));
    EXPECT_FALSE(Barrier("CheckpostNorth")->InspectBarrier);
    EXPECT_FALSE(Barrier("Checkpost")->InspectBarrier);
}

}  // namespace
