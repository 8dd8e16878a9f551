/*
 * Moves a kinematic box in and out of a trigger box along z and counts the events that two trigger
 * behaviours raise. TriggerBox builds the trigger, the test hooks a counter to its event, and
 * MoveTo shifts the vehicle and runs frames before anything is checked. The vehicle's tag matters:
 * "Player" sets the trigger off, "Vehicle" does not.
 */
#include "game/presentation/behaviours/TriggerControl.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/presentation/behaviours/ReEnableTrigger.h"
#include "game/presentation/behaviours/SimpleTriggerControl.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

// A kinematic "vehicle" moved through a trigger box by hand.
class TriggerControlTest : public testing_support::GameFixture {
protected:
    GameObject* Vehicle(const char* tag) {
        GameObject* v = GameObject::Create("Vehicle");
        v->tag = tag;
        v->transform().SetPosition({0, 0, -10});
        v->AddComponent<engine::BoxCollider>();
        v->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return v;
    }
    // The box stays inactive until both its collider and the behaviour are on it. The behaviour is
    // returned, and the object comes back through box.
    template <class T>
    T* TriggerBox(GameObject*& box) {
        box = GameObject::Create("Trigger");
        box->SetActive(false);
        box->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        T* t = box->AddComponent<T>();
        box->SetActive(true);
        return t;
    }
    void MoveTo(GameObject* v, float z) {
        v->transform().SetPosition({0, 0, z});
        // Three frames of 0.02 s, 0.06 s in all, run between the move and the caller's checks, so
        // that enter and exit events have had their turn.
        eng().RunFrames(3, 0.02f);
    }
};

TEST_F(TriggerControlTest, PlayerSetsItOffOnceUntilReEnabled) {
    GameObject* box = nullptr;
    auto* trigger = TriggerBox<game::SimpleTriggerControl>(box);
    // The listener holds its own share of the counter, so a call after the test body has ended
    // would still write to live memory.
    auto fired = std::make_shared<int>(0);
    trigger->OnTriggerWithPlayer.AddListener([fired] { ++*fired; });
    GameObject* traffic = Vehicle("Vehicle");
    MoveTo(traffic, 0);
    EXPECT_EQ(*fired, 0);  // only the player counts
    MoveTo(traffic, -10);

    GameObject* bus = Vehicle("Player");
    MoveTo(bus, 0);
    EXPECT_EQ(*fired, 1);
    // Firing switches off the collider, not the object, so the second pass below goes unnoticed
    // until ReEnableTrigger.
    EXPECT_FALSE(box->GetComponent<engine::Collider>()->enabled());
    MoveTo(bus, -10);
    MoveTo(bus, 0);
    EXPECT_EQ(*fired, 1);

    // The bus leaves first, so the count of 2 comes from a fresh entry after the trigger is back
    // on.
    MoveTo(bus, -10);
    trigger->ReEnableTrigger();
    MoveTo(bus, 0);
    EXPECT_EQ(*fired, 2);
}

TEST_F(TriggerControlTest, ReEnableTriggerFiresOnLeavingAndSwitchesItselfOff) {
    GameObject* box = nullptr;
    auto* re = TriggerBox<game::ReEnableTrigger>(box);
    auto left = std::make_shared<int>(0);
    re->OnTriggerExitCustom.AddListener([left] { ++*left; });
    GameObject* bus = Vehicle("Player");
    MoveTo(bus, 0);
    EXPECT_EQ(*left, 0);
    MoveTo(bus, -10);
    EXPECT_EQ(*left, 1);
    // Here the exit switches off the whole object, so the second round trip adds nothing.
    EXPECT_FALSE(box->activeSelf());
    MoveTo(bus, 0);
    MoveTo(bus, -10);
    EXPECT_EQ(*left, 1);
}

TEST_F(TriggerControlTest, LeavingTheSceneIsNotLeavingTheTrigger) {
    GameObject* bus = Vehicle("Player");  // made first, so it goes first
    GameObject* box = nullptr;
    auto* re = TriggerBox<game::ReEnableTrigger>(box);
    auto left = std::make_shared<int>(0);
    re->OnTriggerExitCustom.AddListener([left] { ++*left; });
    MoveTo(bus, 0);
    eng().world().UnloadScene();  // whichever goes first, no exit is reported
    EXPECT_EQ(*left, 0);
}

}  // namespace
