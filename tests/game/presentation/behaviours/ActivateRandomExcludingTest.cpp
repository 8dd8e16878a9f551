/*
 * Covers two components that pick which child of a parent stays on, both steered by the static
 * VehicleID. ActivateRandomExcluding shows one random child but not the one whose index equals
 * VehicleID, while ActivateParticular shows exactly that one. The choice is made when the parent
 * is enabled, so VehicleID has to be set before that.
 */
#include "game/presentation/behaviours/ActivateRandomExcluding.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "game/presentation/behaviours/ActivateParticular.h"
#include "game/presentation/behaviours/ObjectIndex.h"
#include "game/state/StaticVariables.h"
#include "support/GameFixture.h"

namespace {

class ActivateRandomExcludingTest : public testing_support::GameFixture {
protected:
    // Returns the parent switched off, so a test can add and set up its component before
    // SetActive(true) starts it. Each child's ObjectIndex equals its position under the parent, so
    // GetChild(k) and index k mean the same bus.
    engine::GameObject* Buses(int count) {
        auto* p = engine::GameObject::Create("ParkedBuses");
        p->SetActive(false);
        for (int k = 0; k < count; ++k)
            engine::GameObject::Create("Bus" + std::to_string(k), p)
                ->AddComponent<game::ObjectIndex>()
                ->Index = k;
        return p;
    }
};

TEST_F(ActivateRandomExcludingTest, NeverShowsThePlayersOwnVehicle) {
    game::StaticVariables::VehicleID = 1;
    // With three buses, an even draw that ignored the exclusion would miss index 1 in all forty
    // rounds less than once in a million runs.
    for (int round = 0; round < 40; ++round) {
        auto* p = Buses(3);
        auto* a = p->AddComponent<game::ActivateRandomExcluding>();
        p->SetActive(true);
        EXPECT_NE(a->rand, 1);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(p->transform().GetChild(k)->activeSelf(), k == a->rand);
    }
}

TEST_F(ActivateRandomExcludingTest, OnlyTheExcludedChildLeavesAllOffInsteadOfHanging) {
    game::StaticVariables::VehicleID = 0;
    engine::LogCapture log;
    // The only child has index 0, the same as VehicleID, so no candidate is left to draw.
    auto* p = Buses(1);
    p->AddComponent<game::ActivateRandomExcluding>();
    p->SetActive(true);
    EXPECT_FALSE(p->transform().GetChild(0)->activeSelf());
    EXPECT_TRUE(log.Contains("no child other than index 0"));
}

TEST_F(ActivateRandomExcludingTest, ActivateParticularFollowsTheChosenVehicle) {
    game::StaticVariables::VehicleID = 2;
    auto* p = Buses(3);
    // This flag makes the component take its index from StaticVariables::VehicleID, here 2, hence
    // the third child.
    p->AddComponent<game::ActivateParticular>()->VehicleID = true;
    p->SetActive(true);
    EXPECT_FALSE(p->transform().GetChild(0)->activeSelf());
    EXPECT_FALSE(p->transform().GetChild(1)->activeSelf());
    EXPECT_TRUE(p->transform().GetChild(2)->activeSelf());
}

}  // namespace
