/*
 * Steps two event-raising behaviours through time: one darkens a Fade shortly before its delayed
 * event, the other reports when its object is switched on and off. Both are added to an inactive
 * object, so fields and listeners are in place before the first activation.
 */
#include "game/presentation/behaviours/TriggerDelay.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "game/presentation/Fade.h"
#include "game/presentation/behaviours/OnEnableDisableEventCaller.h"
#include "support/GameFixture.h"

namespace {

class TriggerDelayTest : public testing_support::GameFixture {};

TEST_F(TriggerDelayTest, FadesAQuarterSecondBeforeFiring) {
    auto* fade = engine::GameObject::Create("Fade")->AddComponent<game::Fade>();
    fade->Alpha = 0;
    fade->FadeTime = 0.1f;
    auto* go = engine::GameObject::Create("Trigger");
    go->SetActive(false);
    auto* t = go->AddComponent<game::TriggerDelay>();
    t->Delay = 1.0f;
    t->doFade = true;
    int fired = 0;
    t->TriggerFunction.AddListener([&] { ++fired; });
    go->SetActive(true);
    const float step = 0.05f;
    // The fade is due at 1.0 - 0.25 = 0.75 s. 0.70 s falls short of it, 0.10 s more makes 0.80 s
    // and crosses it, and a further 0.25 s makes 1.05 s, past the delay itself.
    eng().RunFor(0.70f, step);
    EXPECT_EQ(fade->FadeDir, -1);  // not yet
    eng().RunFor(0.10f, step);
    EXPECT_EQ(fade->FadeDir, 1);  // darkening from 0.75 s
    EXPECT_EQ(fired, 0);
    eng().RunFor(0.25f, step);
    EXPECT_EQ(fired, 1);
    // Another 1.0 s, as long as the whole delay, shows that the event does not repeat.
    eng().RunFor(1.0f, step);
    EXPECT_EQ(fired, 1);
}

TEST_F(TriggerDelayTest, EnableEventsFireTwiceOnTheFirstActivation) {
    auto* go = engine::GameObject::Create("Caller");
    go->SetActive(false);
    auto* c = go->AddComponent<game::OnEnableDisableEventCaller>();
    // Counters outlive the test body: shutdown disables the object once more.
    auto on = std::make_shared<int>(0), off = std::make_shared<int>(0);
    c->OnEnableEvent.AddListener([on] { ++*on; });
    c->OnDisableEvent.AddListener([off] { ++*off; });
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(*on, 2);
    // No frame runs between these calls and the checks, so the events have to come from within
    // SetActive. This activation adds one, not two: 2 + 1 = 3.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(*on, 3);
    EXPECT_EQ(*off, 1);
}

}  // namespace
