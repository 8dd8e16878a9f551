/*
 * Checks how a level fills its stop with passengers: which kinds come out, whether they wait shown
 * or hidden, and what happens when the activator first runs. Three tests load scenes with a
 * ready-made level and read the outcome. The last one builds a level object by hand and switches
 * it on, so that the order of making passengers and raising the event can be watched.
 */
#include "game/passengers/LevelPassengerActivator.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/object/GameObject.h"
#include "game/gameplay/GameManager.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "support/StopSceneFixture.h"

namespace {

using engine::GameObject;
using game::AINavMove;
using game::StaticVariables;

class LevelPassengerActivatorTest : public testing_support::StopSceneFixture {
protected:
    // Looked up on each call, so a test that loads several scenes gets the level of the latest
    // one.
    game::LevelPassengerActivator& level() {
        return *gm().CurrentLevel->GetComponent<game::LevelPassengerActivator>();
    }
};

TEST_F(LevelPassengerActivatorTest, RandomKindsAreAllDifferentAmongTheFirstTwelve) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // Seeding comes before loading because the kinds are drawn while the scene loads.
        eng().random().Seed(seed);
        LoadStopScene(0, kRandomKinds, 0);
        const auto& kinds = level().P_Indexes;
        ASSERT_EQ(kinds.size(), 6u);
        EXPECT_EQ(std::set<int>(kinds.begin(), kinds.end()).size(), 6u);
        for (int k : kinds) {
            EXPECT_GE(k, 0);
            EXPECT_LT(k, 12);
            seen.insert(k);
        }
        std::set<std::string> names;
        for (AINavMove* p : passengers()) names.insert(p->gameObject()->name);
        EXPECT_EQ(names.size(), 6u);
        EXPECT_EQ(StaticVariables::totalPassengers, 6);
    }
    // Each load gives six kinds, so a fixed choice would leave six in the set; needing nine or
    // more proves that the draw varies with the seed.
    EXPECT_GT(seen.size(), 8u);
}

TEST_F(LevelPassengerActivatorTest, SceneSetKindsMayRepeat) {
    LoadStopScene(0, kRepeatedKinds, 0);
    auto ps = passengers();
    ASSERT_EQ(ps.size(), 3u);
    for (AINavMove* p : ps) EXPECT_EQ(p->gameObject()->name, "Pensioner");
    // No prop flags given: nobody carries one away.
    for (AINavMove* p : ps) EXPECT_FALSE(p->hasActiveProp);
}

TEST_F(LevelPassengerActivatorTest, PassengersWaitShownOrHiddenUntilTheLevelShowsThem) {
    LoadStopScene(0, kTwoPassengers, 0);
    for (AINavMove* p : passengers()) EXPECT_TRUE(p->gameObject()->activeSelf());
    LoadStopScene(0, kWaitingHidden, 0);
    // The list is kept across the activation below, so the same figures are seen going from hidden
    // to shown.
    auto ps = passengers();
    ASSERT_EQ(ps.size(), 2u);
    for (AINavMove* p : ps) EXPECT_FALSE(p->gameObject()->activeSelf());
    level().ActivateLevelPassengers();
    for (AINavMove* p : ps) EXPECT_TRUE(p->gameObject()->activeInHierarchy());
}

TEST_F(LevelPassengerActivatorTest, WhenItFirstRunsItMakesThePassengersPicksAWaverAndTells) {
    LoadStopScene(0, kNoPassengers, 0);
    GameObject* lvl = GameObject::Create("Level");
    // Off while the fields are filled in, because the activator does its work when the object is
    // switched on.
    lvl->SetActive(false);
    auto* a = lvl->AddComponent<game::LevelPassengerActivator>();
    a->totalPasToInstantiate = 3;
    a->P_Indexes = {9, 10, 11};
    a->ActivateOnStart = true;
    // The listener holds its own share of both counters, so they stay valid for as long as the
    // event keeps it.
    auto told = std::make_shared<int>(0);
    auto seen = std::make_shared<size_t>(0);
    game::StopController* s = &stop();
    a->OnPassengersActivatedEvent.AddListener([told, seen, s] {
        ++*told;
        *seen = s->RickshawPassengers.size();
    });
    // There is no step between this and the checks, so the passengers, the waver and the event
    // must all be done during the activation itself.
    lvl->SetActive(true);
    EXPECT_EQ(*told, 1);
    EXPECT_EQ(*seen, 3u);  // told after they exist
    EXPECT_EQ(stop()
                  .RickshawPassengers[static_cast<size_t>(stop().rand_waverIndex)]
                  ->animator->controller()
                  .name(),
              "PassengerWaver");
    EXPECT_EQ(passengers()[0]->gameObject()->name, "Commuter");
}

}  // namespace
